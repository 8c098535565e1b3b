#pragma once

#include "model/message.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

// The on-screen keypad of a register entry: digits, point, minus, back and clear. OK hands the
// typed text to `take`, which writes it or says why not; a refusal keeps the keypad open.
namespace atelion::sim {

class EntryKeypad : public QDialog
{
    Q_OBJECT
public:
    using Take = std::function<std::optional<Message>(const std::string &typed)>;
    EntryKeypad(const QString &range, Take take, QWidget *parent = nullptr);

    void type(const QString &keys); // as if the keys were pressed
    QString typed() const;
    QString refusal() const;
    // OK: closes when the entry was taken.
    bool confirm();

private:
    void press(const QString &key);

    Take m_take;
    QLineEdit *m_field = nullptr;
    QLabel *m_refusal = nullptr;
};

} // namespace atelion::sim
