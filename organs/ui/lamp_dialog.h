/*
 * Declares the lamp dialog, which loads, edits and stores one lamp slot through the OrganDialog
 * interface and keeps the page store for the operand group's help.
 */
#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// TGroupBoxLamp: a PLC bit shown as a circle, a square or one of two texts.
namespace atelion {

class BitOperandEntry;

class TGroupBoxLamp : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxLamp(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    void kindRule();

    // Set by load; the operand group reads it through its address.
    const PageStore *m_settings = nullptr;
    BitOperandEntry *m_operand = nullptr;
    QComboBox *m_kind = nullptr;
    QRadioButton *m_positive = nullptr;
    QRadioButton *m_negative = nullptr;
    QLabel *m_state1Label = nullptr;
    QLabel *m_state2Label = nullptr;
    QLineEdit *m_state1 = nullptr;
    QLineEdit *m_state2 = nullptr;
    CommonFields m_common;
};

} // namespace atelion
