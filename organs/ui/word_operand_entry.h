#pragma once

#include "organs/ui/operand_choice.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QSpinBox;

// Entry of a word operand (a register): the word-device list of the link and the register
// number limited by the device, with the labels that carry the device name. Refreshed on show
// and whenever the device or the link changes.
namespace atelion {

class WordOperandEntry : public OperandChoice
{
    Q_OBJECT
public:
    using LabelText = std::function<QString(const QString &device)>;

    WordOperandEntry(const char *numberName, const char *labelName, LabelText labelText,
                     QObject *parent);

    QSpinBox *number() const { return m_number; }
    QLabel *numberLabel() const { return m_label; }

    // Further fields that take registers of the same device: same maximum and hint.
    void addDependent(QSpinBox *spin);
    // A label recomposed with the device name on every refresh.
    void addLabel(QLabel *label, LabelText text);
    // While this says so, a refresh keeps the first device (an organ the operator may write).
    void setFirstDeviceOnly(std::function<bool()> rule) { m_firstOnly = std::move(rule); }

    // The on-show sequence: link, refresh, stored device, refresh, stored number.
    void load(const DeviceLists &lists, int link, int device, long number);
    void refreshWith(int remembered) override;

    QString deviceName() const;
    long maximum() const { return m_max; }

signals:
    void refreshed();

private:
    // The number field and its dependents: every field that takes a register of the device.
    std::vector<QSpinBox *> spins() const;

    QSpinBox *m_number = nullptr;
    QLabel *m_label = nullptr;
    std::vector<QSpinBox *> m_dependents;
    std::vector<std::pair<QLabel *, LabelText>> m_labels;
    std::function<bool()> m_firstOnly;
    long m_max = 0;
};

} // namespace atelion
