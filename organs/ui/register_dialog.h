#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// TGroupBoxRegister: shows a PLC register of Link 1 and, when entry is permitted, lets the
// operator set it within limits; a key register can hide or mask it.
namespace atelion {

class WordOperandEntry;

class TGroupBoxRegister : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxRegister(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override;
    void store(PageStore &store, int page, int slot) const override;

private:
    void numberFormatRule();
    void entryRule();
    void limitRanges();
    void composeLabels();

    const PageStore *m_settings = nullptr;
    WordOperandEntry *m_operand = nullptr;
    QComboBox *m_dataType = nullptr;
    QComboBox *m_numberFormat = nullptr;
    QCheckBox *m_entry = nullptr;
    QCheckBox *m_signed = nullptr;
    QRadioButton *m_direct = nullptr;
    QRadioButton *m_indirect = nullptr;
    QSpinBox *m_upper = nullptr;
    QSpinBox *m_lower = nullptr;
    QSpinBox *m_digits = nullptr;
    QSpinBox *m_decimals = nullptr;
    FormatLists m_format;
    QCheckBox *m_leadingZeros = nullptr;
    QCheckBox *m_password = nullptr;
    QLabel *m_keyLabel = nullptr;
    QSpinBox *m_keyRegister = nullptr;
    QComboBox *m_condition = nullptr;
    QComboBox *m_action = nullptr;
    CommonFields m_common;
};

} // namespace atelion
