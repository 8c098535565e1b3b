/*
 * Shows a welcome dialog with four large buttons. A click, Enter or Escape records a Choice and
 * closes the dialog, and the caller reads it with choice() after exec(). The dialog filters each
 * button's events so that the description label follows the pointer and falls back to a prompt
 * when the pointer leaves. exec resets the choice and the label, centres the dialog on its parent,
 * and animates its geometry from a point to full size.
 */
#include "app/start_screen.h"

#include "ui/icons.h"
#include "ui/ui_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace atelion {

TForStart::TForStart(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ForStart"));
    setWindowTitle(QStringLiteral("欢迎来到 Vexmor"));
    m_new = makeButton("NewFileButton", QStringLiteral("新文件"), Choice::NewFile);
    m_last =
        makeButton("LastFileButton", QStringLiteral("打开最后一次编辑的文件"), Choice::LastFile);
    m_open = makeButton("OpenFileButton", QStringLiteral("打开文件"), Choice::OpenFile);
    m_example = makeButton("ExampleButton", QStringLiteral("打开例子库"), Choice::Example);
    m_new->setIcon(glyphIcon(QStringLiteral("新"), QColor(0x2e, 0x7d, 0x32), 48));
    m_last->setIcon(glyphIcon(QStringLiteral("续"), QColor(0x15, 0x65, 0xc0), 48));
    m_open->setIcon(glyphIcon(QStringLiteral("开"), QColor(0xef, 0x6c, 0x00), 48));
    m_example->setIcon(glyphIcon(QStringLiteral("例"), QColor(0x6a, 0x1b, 0x9a), 48));

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("DescriptionLabel"));
    // The fixed minimum height keeps the layout from jumping as texts with different line counts
    // are swapped in.
    m_label->setMinimumHeight(48);
    m_label->setWordWrap(true);
    m_label->setText(hoverText(nullptr));

    auto *grid = new QGridLayout;
    grid->addWidget(m_new, 0, 0);
    grid->addWidget(m_last, 0, 1);
    grid->addWidget(m_open, 1, 0);
    grid->addWidget(m_example, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_label);
}

QToolButton *TForStart::makeButton(const char *name, const QString &caption, Choice choice)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(48, 48));
    b->setMinimumSize(200, 90);
    b->setAutoRaise(true);
    // The dialog filters this button's events to catch Enter and Leave, and the click lambda
    // captures the choice by value.
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, [this, choice] { choose(choice); });
    return b;
}

QToolButton *TForStart::button(Choice c) const
{
    switch (c) {
    case Choice::NewFile:
        return m_new;
    case Choice::LastFile:
        return m_last;
    case Choice::OpenFile:
        return m_open;
    case Choice::Example:
        return m_example;
    case Choice::None:
        break;
    }
    return nullptr;
}

QString TForStart::hoverText(const QToolButton *b) const
{
    // Only pointers are compared: nullptr or any other widget falls through to the prompt at the
    // end.
    if (b == m_new) {
        return uiText("创建一个新的工程...", "Create a new project...");
    }
    if (b == m_last) {
        // The path is read at call time, so it must be set before the pointer reaches this button.
        return uiText("打开: ", "Open: ") + m_lastFile + QLatin1Char('\n') +
               uiText("在您退出的地方继续工作。", "Continue to work on your out of place.");
    }
    if (b == m_open) {
        return uiText("打开现有的工程...", "Open an existing project...");
    }
    if (b == m_example) {
        return uiText("打开本系统提供的例子，\n自多种专业的设计中选择。",
                      "Open the system provides examples，\nSince the design of various "
                      "professional choice.");
    }
    return uiText("按一个图形,开始...", "Click A graphic,Start...");
}

bool TForStart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        // qobject_cast yields nullptr for a watched object that is not a tool button, which
        // hoverText treats as elsewhere.
        m_label->setText(hoverText(qobject_cast<QToolButton *>(watched)));
    } else if (event->type() == QEvent::Leave) {
        m_label->setText(hoverText(nullptr));
    }
    return QDialog::eventFilter(watched, event);
}

void TForStart::choose(Choice c)
{
    m_choice = c;
    accept();
}

void TForStart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter acts like a click on the last-file button.
        choose(Choice::LastFile);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_choice = Choice::None;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TForStart::exec()
{
    // Resetting means a second exec of the same dialog cannot report the previous run's choice.
    m_choice = Choice::None;
    m_label->setText(hoverText(nullptr));
    // The size is fixed first so that the centring and the animation target both use it.
    adjustSize();
    if (parentWidget()) {
        const QRect outer = parentWidget()->frameGeometry();
        move(outer.center() - rect().center());
    }
    const QRect target = geometry();
    auto *grow = new QPropertyAnimation(this, "geometry", this);
    grow->setDuration(kOpeningMilliseconds);
    // Example: a 400x300 target at (100,100) has its centre at (299,249), so it grows from the 1x1
    // rectangle there.
    grow->setStartValue(QRect(target.center(), QSize(1, 1)));
    grow->setEndValue(target);
    // A zero-delay timer starts the animation only once exec's event loop runs and the dialog is
    // shown; DeleteWhenStopped frees the animation when it ends.
    QTimer::singleShot(0, grow, [grow] { grow->start(QAbstractAnimation::DeleteWhenStopped); });
    return QDialog::exec();
}

} // namespace atelion
