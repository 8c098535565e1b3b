#pragma once

#include "app/text_table_commands.h"
#include "editor/editor_state.h"
#include "model/message.h"

#include <QPointer>

#include <optional>

// The project tools of the main window: register lookup (F3), organ statistics (F4), batch
// modify (F8), the used-data preview (F2), the grid attributes and the text tables.
namespace atelion {

struct ShiftPlan;
class TBatchPerfectFrm;
class TForUseDpreview;
class TLookupFrm;
class TMainFrm;
class TStructureP;

class ProjectToolCommands
{
public:
    explicit ProjectToolCommands(TMainFrm &frame);

    // The page editor's context menu reaches the lookup and the batch modify.
    void connectEditor(TStructureP *editor);

    void showLookup();
    void showStatistics();
    void batchModify();
    void previewUsedData();
    void gridAttributes();
    // 地址平移 on the current page, a page range or the group selection.
    void shiftAddresses();

    // The open lookup and preview windows (null when closed).
    TLookupFrm *lookup() const;
    TForUseDpreview *preview() const;

private:
    // Applies a confirmed batch change: one scope per page, no undo step; open editors stay.
    void applyBatch(const TBatchPerfectFrm &dialog);
    // One scope per page of the plan; only the page the undo ring holds records a step.
    void applyShift(const ShiftPlan &plan);

    TMainFrm &m_frame;
    QPointer<TLookupFrm> m_lookup;
    Language m_lookupLanguage = Language::Chinese;
    QPointer<TForUseDpreview> m_preview;
    // Grid values edited and then cancelled: the dialog shows them again next time.
    std::optional<GridAttributes> m_gridDraft;
    TextTableCommands m_texts;
};

} // namespace atelion
