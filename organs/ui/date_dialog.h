#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// TGroupBoxDate: the date and the time organ, each in one of three layouts; caption and layout
// texts follow the organ's type.
namespace atelion {

class TGroupBoxDate : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxDate(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    int m_type = 0;
    // The stored layout until one is picked; a value beyond the three is kept.
    int m_layout = 0;
    QButtonGroup *m_layouts = nullptr;
    std::array<QRadioButton *, 3> m_layoutRadios{};
    QComboBox *m_border = nullptr;
    QComboBox *m_font = nullptr;
    QComboBox *m_alignment = nullptr;
    QCheckBox *m_entry = nullptr;
    CommonFields m_common;
};

} // namespace atelion
