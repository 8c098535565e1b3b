#pragma once

#include "params/device_notation.h"

#include <QSpinBox>
#include <QString>

#include <optional>

class QWidget;

// The one numeric field of the dialogs. The user may type any digits: QSpinBox would drop the
// keystroke that leaves the range, and the user would see another number than the one typed.
// When the field is left (focus out, Enter, the arrows, OK) a value outside the range is pulled
// to the nearest bound, the field shows the bound and a note says why; an empty field reads as
// the minimum, with the same note. OK reports each pull once more before it closes.
namespace atelion {

class RangeSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit RangeSpinBox(QWidget *parent = nullptr);

    // "min ~ max", the form of the spins' tool tips, in the spin's notation.
    QString rangeHint() const;
    // The note of the last pull that OK has not reported yet (empty when none), cleared by this.
    QString takeUnreportedPull();
    // A new range, as another control of the dialog sets it (a device, a data type): a value
    // it leaves out is pulled to the bound with the same note while the dialog is in view (a
    // dialog being loaded is hidden, and its values come after its ranges).
    void setRangeInView(int min, int max);

    // A PLC address of a device that numbers in octal or hexadecimal: shown, typed and stepped
    // in that notation. The value stays the address as stored (octal digits read as decimal).
    void setNotation(AddressNotation notation);
    AddressNotation notation() const { return m_notation; }

signals:
    // A typed value was pulled to a bound; `note` says to which and why.
    void pulled(const QString &note);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    void stepBy(int steps) override;

private:
    void notePull(const QString &typed, bool above, int bound);
    // What is typed, read in the spin's notation and saturated to the int range.
    std::optional<qint64> typedNumber(const QString &text) const;

    QString m_unreported;
    // Set by the user's editing: a spin never given a value has an empty text of its own, and
    // Enter clears the line's own "modified" before the text is taken over.
    bool m_typed = false;
    AddressNotation m_notation = AddressNotation::Decimal;
};

// Takes over what is typed in every range spin inside `window` (pulling it where it must) and
// returns the pulls OK has not reported yet, one line per field ("label: note"); `first` gets
// the first pulled field. Empty when every value stands as typed.
QString takeUnreportedPulls(QWidget *window, QWidget **first = nullptr);

} // namespace atelion
