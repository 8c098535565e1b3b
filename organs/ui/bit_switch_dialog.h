#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// TGroupBoxFunBut: a touch or key element that sets, resets, holds or toggles a PLC bit.
namespace atelion {

class BitOperandEntry;

class TGroupBoxFunBut : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxFunBut(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    void keyChosen(int entry);

    const PageStore *m_settings = nullptr;
    BitOperandEntry *m_operand = nullptr;
    std::array<QRadioButton *, 4> m_operations{};
    QButtonGroup *m_operationGroup = nullptr;
    int m_operation = 0; // the chosen operation; a stored value without a button stays
    QComboBox *m_key = nullptr;
    QCheckBox *m_invisible = nullptr;
    QCheckBox *m_password = nullptr;
    FormatLists m_format;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    CommonFields m_common;
};

} // namespace atelion
