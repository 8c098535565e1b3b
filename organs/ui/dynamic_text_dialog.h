#pragma once

#include "organs/dynamic_text_states.h"
#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

#include <array>
#include <vector>

class QCheckBox;
class QSpinBox;
class QTableWidget;
class QTabWidget;

// TGroupBoxDText: one of up to 100 texts chosen by a register's value, each state a value and a
// text in both languages kept in the page's text pool; the operator may pick a state.
namespace atelion {

class WordOperandEntry;

class TGroupBoxDText : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxDText(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override;
    void store(PageStore &store, int page, int slot) const override;

private:
    void countChanged(int count);
    void showStates(int list);
    void cellEdited(int list, int row, int column);
    void retitleGrids();
    // The states of a list as far as the grid shows them.
    std::vector<DynamicState> shownStates(int list) const;

    const PageStore *m_settings = nullptr;
    WordOperandEntry *m_operand = nullptr;
    QCheckBox *m_entry = nullptr;
    QCheckBox *m_clearOnLeave = nullptr;
    QCheckBox *m_password = nullptr;
    QCheckBox *m_transparent = nullptr;
    FormatLists m_format;
    QSpinBox *m_count = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::array<QTableWidget *, 2> m_grids{};
    // Every state of both lists, also those beyond the count: lowering the count and raising it
    // again shows them as they were.
    std::array<std::vector<DynamicState>, 2> m_states;
    bool m_filling = false;
    CommonFields m_common;
};

} // namespace atelion
