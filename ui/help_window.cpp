/*
 * One help dialog for the whole program. theHelpWindow keeps it in a static QPointer, which
 * becomes null again if the window is destroyed, and helpWindow creates the dialog on first use or
 * reparents it to the window that asks. The dialog is a QTextBrowser with back, forward and
 * contents buttons: the browser's history signals enable the arrows, and every source change
 * reruns retranslate so the title carries the current page's title. showPage loads the contents
 * page first when nothing has been shown, which makes it the browser's home.
 */
#include "ui/help_window.h"

#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace atelion {
namespace {

constexpr QSize kHelpSize{760, 560};

QPointer<THelpWindow> &theHelpWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}

QUrl fileUrl(const std::filesystem::path &p)
{
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Icons come from the parent's style, so they match the platform's look.
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links out of the help go to the desktop; links between pages stay here.
    m_browser->setOpenExternalLinks(true);
    m_back = toolButton(this, "BackButton", QStyle::SP_ArrowBack);
    m_forward = toolButton(this, "ForwardButton", QStyle::SP_ArrowForward);
    m_contents = toolButton(this, "ContentsButton", QStyle::SP_DirHomeIcon);
    // Disabled until the browser reports history; backwardAvailable and forwardAvailable keep them
    // in step from then on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // The title includes the page's document title, so it is rebuilt on every page change as well
    // as on a language switch.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpWindow::retranslate);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(kHelpSize);
    retranslate();
}

void THelpWindow::retranslate()
{
    m_back->setText(uiText("后退", "Back"));
    m_forward->setText(uiText("前进", "Forward"));
    m_contents->setText(uiText("目录", "Contents"));
    const QString page = m_browser->documentTitle();
    setWindowTitle(uiText("帮助", "Help") + (page.isEmpty() ? QString() : QStringLiteral(" - ") + page));
}

// The contents page is the browser's first page, so that Contents (home) returns to it.
void THelpWindow::showPage(const std::filesystem::path &page,
                           const std::filesystem::path &contents)
{
    if (m_browser->source().isEmpty()) {
        m_browser->setSource(fileUrl(contents));
    }
    const QUrl target = fileUrl(page);
    // A request for the page already shown leaves the browser as it is.
    if (m_browser->source() != target) {
        m_browser->setSource(target);
    }
    show();
    // show alone would leave a window that is already open behind others; raise and activateWindow
    // bring it forward and give it the focus.
    raise();
    activateWindow();
}

// A modal dialog blocks every window but its own children: the help moves to the window that
// asks for it, so that it can be used beside an open dialog.
THelpWindow &helpWindow(QWidget *parent)
{
    QPointer<THelpWindow> &window = theHelpWindow();
    if (!window) {
        window = new THelpWindow(parent);
    } else if (window->parentWidget() != parent) {
        const bool shown = window->isVisible();
        // setParent hides the widget and, without flags, would make it a child widget; passing the
        // current flags keeps it a dialog window, and the old visibility is restored next.
        window->setParent(parent, window->windowFlags());
        window->setVisible(shown);
    }
    return *window;
}

THelpWindow *existingHelpWindow()
{
    // Null when the window was never made or has been destroyed, since the QPointer clears itself.
    return theHelpWindow().data();
}

} // namespace atelion
