/*
 * A modal keypad that builds a value as text, one key at a time, and offers it to the `take`
 * callback on OK. Every key button goes through press(), and so does type() for callers that drive
 * the keypad without clicks; press() edits the read-only field and wipes the last refusal.
 * confirm() passes the field's text to `take`. A returned message is shown in red and the dialog
 * stays open; no message accepts the dialog.
 */
#include "sim/ui/entry_keypad.h"

#include "ui/ui_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace atelion::sim {
namespace {

// Laid out row by row in kColumns columns, so the twelve keys fill four rows of three; back and
// clear follow on a fifth row.
constexpr const char *kKeys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "-"};
constexpr int kColumns = 3;
const QString kBack = QStringLiteral("\u2190");
const QString kClear = QStringLiteral("C");

} // namespace

EntryKeypad::EntryKeypad(const QString &range, Take take, QWidget *parent)
    : QDialog(parent), m_take(std::move(take))
{
    setObjectName("EntryKeypad");
    setWindowTitle(uiText("数值输入", "Value entry"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(uiText("范围: ", "Range: ") + range, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName("EntryField");
    m_field->setReadOnly(true);
    m_field->setAlignment(Qt::AlignRight);
    layout->addWidget(m_field);
    auto *grid = new QGridLayout;
    int i = 0;
    for (const char *key : kKeys) {
        auto *b = new QPushButton(QString::fromLatin1(key), this);
        connect(b, &QPushButton::clicked, this, [this, key] { press(QString::fromLatin1(key)); });
        // Key i goes to row i / 3, column i % 3: key 10 (the point) lands at row 3, column 1.
        grid->addWidget(b, i / kColumns, i % kColumns);
        ++i;
    }
    for (const QString &key : {kBack, kClear}) {
        auto *b = new QPushButton(key, this);
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        // The counter carries on from the digit keys: back is index 12 (row 4, column 0), clear is
        // index 13 (row 4, column 1).
        grid->addWidget(b, i / kColumns, i % kColumns);
        ++i;
    }
    layout->addLayout(grid);
    m_refusal = new QLabel(this);
    m_refusal->setObjectName("EntryRefusal");
    m_refusal->setStyleSheet("color: #c00000");
    layout->addWidget(m_refusal);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(uiText("确定(&Y)", "OK(&Y)"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(uiText("取消(&N)", "Cancel(&N)"), this);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void EntryKeypad::press(const QString &key)
{
    QString text = m_field->text();
    if (key == kBack) {
        text.chop(1);
    } else if (key == kClear) {
        text.clear();
    } else if (text.size() < 12) {
        text += key;
    }
    m_field->setText(text);
    // Any key press drops the previous refusal, since it described text that no longer stands.
    m_refusal->clear();
}

void EntryKeypad::type(const QString &keys)
{
    for (const QChar c : keys) {
        press(QString(c));
    }
}

QString EntryKeypad::typed() const
{
    return m_field->text();
}

QString EntryKeypad::refusal() const
{
    return m_refusal->text();
}

bool EntryKeypad::confirm()
{
    // The text reaches `take` as a std::string through QString::toStdString, that is as UTF-8.
    const std::optional<Message> refused = m_take(m_field->text().toStdString());
    if (refused) {
        m_refusal->setText(uiText(*refused));
        return false;
    }
    accept();
    return true;
}

} // namespace atelion::sim
