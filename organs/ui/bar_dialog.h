#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

// TGroupBoxVirgate: a bar filled in proportion to a register between a zero and a full value,
// each a constant or read from a further register of the same device.
namespace atelion {

class WordOperandEntry;

class TGroupBoxVirgate : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxVirgate(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override;
    void store(PageStore &store, int page, int slot) const override;

private:
    void limitRanges();
    void indirectSwitches();

    const PageStore *m_settings = nullptr;
    WordOperandEntry *m_operand = nullptr;
    QComboBox *m_dataType = nullptr;
    QComboBox *m_direction = nullptr;
    QComboBox *m_pattern = nullptr;
    QSpinBox *m_full = nullptr;
    QCheckBox *m_fullIndirect = nullptr;
    QSpinBox *m_fullRegister = nullptr;
    QSpinBox *m_zero = nullptr;
    QCheckBox *m_zeroIndirect = nullptr;
    QSpinBox *m_zeroRegister = nullptr;
    CommonFields m_common;
};

} // namespace atelion
