/*
 * Runs the main window's project tools: register lookup, organ statistics, batch modify, used-data
 * preview, grid attributes and address shift. Each tool is bound to a menu item, and three of them
 * are also reached from a page editor's signals. The modal tools build a dialog on the stack, run
 * it, and apply an accepted result through per-page edit scopes of the project. Lookup and preview
 * are modeless windows held by QPointer that delete themselves on close. Batch and shift writes
 * are ordered around the project's one-page undo ring, and most commands do nothing without an
 * open project.
 */
#include "app/project_tool_commands.h"

#include "app/main_window.h"
#include "app/page_commands.h"
#include "app/parameter_commands.h"
#include "editor/organ_paint.h"
#include "editor/page_background.h"
#include "editor/page_render.h"
#include "editor/structure_page.h"
#include "editor/tools/address_shift_form.h"
#include "editor/tools/batch_perfect_form.h"
#include "editor/tools/count_stat_form.h"
#include "editor/tools/grid_attribute_form.h"
#include "editor/tools/lookup_form.h"
#include "editor/tools/used_data_preview.h"
#include "model/panel_text_language.h"
#include "organs/batch_modify.h"
#include "organs/used_data_labels.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QAction>

#include <map>

namespace atelion {
namespace {

// The page as its editor shows it; an empty picture when it cannot be drawn.
QImage pagePicture(TMainFrm &frame, int page)
{
    // The render options come from the editor state and the project's panel text language, so the
    // picture matches the editor; a render error gives a null QImage.
    const EditorState &state = frame.state();
    PageRenderOptions options;
    options.display = {panelTextLanguage(frame.store()), state.bitDisplayOn, state.fontOptimisation,
                       uiLanguage()};
    options.grid = state.grid;
    try {
        return renderPage(frame.store(), page, options, state.pictures);
    } catch (const PageRenderError &) {
        return {};
    }
}

} // namespace

ProjectToolCommands::ProjectToolCommands(TMainFrm &frame) : m_frame(frame), m_texts(frame)
{
    frame.bind("RegisterLookupItem", [this] { showLookup(); });
    frame.bind("OrganStatItem", [this] { showStatistics(); });
    frame.bind("BatchModifyItem", [this] { batchModify(); });
    frame.bind("PreviewDataItem", [this] { previewUsedData(); });
    frame.bind("GridAttrItem", [this] { gridAttributes(); });
    frame.bind("AddressShiftItem", [this] { shiftAddresses(); });
}

TLookupFrm *ProjectToolCommands::lookup() const
{
    return m_lookup;
}

TForUseDpreview *ProjectToolCommands::preview() const
{
    return m_preview;
}

void ProjectToolCommands::connectEditor(TStructureP *editor)
{
    QObject::connect(editor, &TStructureP::registerLookupRequested, &m_frame,
                     [this] { showLookup(); });
    QObject::connect(editor, &TStructureP::batchModifyRequested, &m_frame,
                     [this] { batchModify(); });
    QObject::connect(editor, &TStructureP::addressShiftRequested, &m_frame,
                     [this] { shiftAddresses(); });
}

void ProjectToolCommands::showLookup()
{
    if (!m_frame.projectOpen()) {
        return;
    }
    if (m_lookup && m_lookupLanguage != uiLanguage()) {
        m_lookup->close(); // made in the other language: a new one follows
        // clear() is needed because close() with WA_DeleteOnClose only schedules deletion, so the
        // QPointer would stay non-null until the event loop runs.
        m_lookup.clear();
    }
    if (!m_lookup) {
        m_lookupLanguage = uiLanguage();
        m_lookup = new TLookupFrm(m_frame.store(), m_frame.params().deviceLists(), &m_frame);
        // When the window closes it frees itself and the QPointer turns null, so the next call
        // builds a new one.
        m_lookup->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(m_lookup, &TLookupFrm::organRequested, &m_frame,
                         [this](const QString &caption, int slot) {
                             m_frame.pages().LookupFrmShow(caption, slot);
                         });
    } else {
        m_lookup->followDeviceLists(m_frame.params().deviceLists()); // a new protocol since
    }
    // Together these calls bring an existing window that may be behind others to the front and
    // give it focus.
    m_lookup->show();
    m_lookup->raise();
    m_lookup->activateWindow();
}

void ProjectToolCommands::showStatistics()
{
    // Statistics run only for a page in use; an empty current page opens no dialog.
    const int page = m_frame.state().CurrentPage;
    if (!m_frame.projectOpen() || !m_frame.store().IsPageUsed(page)) {
        return;
    }
    TCountStatFrm dialog(m_frame.store(), page, pagePicture(m_frame, page), &m_frame);
    runDialog(dialog);
}

void ProjectToolCommands::batchModify()
{
    if (!m_frame.projectOpen()) {
        return;
    }
    TBatchPerfectFrm dialog(m_frame.state().CurrentPage, &m_frame);
    if (runDialog(dialog) == QDialog::Accepted) {
        applyBatch(dialog);
    }
}

void ProjectToolCommands::applyBatch(const TBatchPerfectFrm &dialog)
{
    const BatchChange change = dialog.change();
    // A Pages target changes page attributes and any other target changes organs; the flags tell
    // the commit which kind of change it is.
    const unsigned flags =
        change.target == BatchTarget::Pages ? page_change::Attributes : page_change::Organs;
    // Both ends are inclusive, and unused pages are skipped. Example: range 3..5 with page 4
    // unused commits page 3 and page 5, each in its own scope.
    for (int page = dialog.startPage(); page <= dialog.endPage(); ++page) {
        if (!m_frame.store().IsPageUsed(page)) {
            continue;
        }
        PageEdit edit = m_frame.project().editPage(page);
        batchModifyPage(edit.store(), page, change);
        // The question said so: a batch change cannot be undone.
        edit.commit(flags, UndoStep::Skip);
    }
    // The open editors show the change through the observer. The page the undo history holds
    // continues from its changed state, so an undo there cannot drop the user's last edit.
    if (const int ringPage = m_frame.project().undoRing().page(); ringPage != 0) {
        m_frame.project().settleHistory(ringPage);
    }
}

void ProjectToolCommands::previewUsedData()
{
    TStructureP *editor = m_frame.activeEditor();
    if (!editor) {
        return;
    }
    editor->deselectAll();
    const int page = editor->pageNumber();
    const PageStore &store = m_frame.store();
    const QImage picture = usedDataPicture(
        pagePicture(m_frame, page), usedDataLabels(store, page, m_frame.params().deviceLists()));
    const QColor background =
        pageBackgroundColour(store.pageAttr(page, attr::Background), preview::systemWindowColour());
    // Only one preview exists at a time: an open one is closed, which deletes it, before a new one
    // for this page takes the pointer.
    if (m_preview) {
        m_preview->close();
    }
    m_preview = new TForUseDpreview(picture, background,
                                    fromGbk(store.pageAttr(page, attr::Number)), &m_frame);
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview->show();
}

void ProjectToolCommands::shiftAddresses()
{
    const int page = m_frame.state().CurrentPage;
    if (!m_frame.projectOpen() || !m_frame.store().IsPageUsed(page)) {
        return;
    }
    // The scope starts as the page alone and gains the group selection only when the active editor
    // shows this same page with its group visible.
    AddressShiftScope scope{page, {}};
    if (TStructureP *editor = m_frame.activeEditor();
        editor && editor->pageNumber() == page && editor->groupShown()) {
        scope.group = m_frame.state().GroupSelection;
    }
    TAddressShiftFrm dialog(m_frame.store(), m_frame.params().deviceLists(), scope, &m_frame);
    if (runDialog(dialog) == QDialog::Accepted) {
        applyShift(dialog.plan());
    }
}

void ProjectToolCommands::applyShift(const ShiftPlan &plan)
{
    // std::map orders pages ascending. Example: changes on pages 7, 2 and 7 with ring page 7
    // commit page 2 first without undo, then page 7 with both of its changes as one recorded step.
    std::map<int, ShiftPlan> byPage;
    for (const ShiftChange &change : plan.changes) {
        byPage[change.organ.page].changes.push_back(change);
    }
    // The ring holds one page: recording another would replace its history by a step that
    // restores nothing. That page goes last so that the ring stays on it.
    const int ringPage = m_frame.project().undoRing().page();
    // Each page is committed in its own scope with the undo mode the caller passes.
    const auto commitPage = [this](int page, const ShiftPlan &pagePlan, UndoStep undo) {
        PageEdit edit = m_frame.project().editPage(page);
        applyAddressShift(edit.store(), pagePlan);
        edit.commit(page_change::Organs, undo);
    };
    for (const auto &[page, pagePlan] : byPage) {
        if (page != ringPage) {
            commitPage(page, pagePlan, UndoStep::Skip);
        }
    }
    // When the plan does not touch the ring page, no undo step is recorded at all.
    if (const auto ring = byPage.find(ringPage); ring != byPage.end()) {
        commitPage(ringPage, ring->second, UndoStep::Record);
    }
}

// Cancel leaves the grid as it was but keeps what was typed for the next opening; only OK
// writes the values and repaints.
void ProjectToolCommands::gridAttributes()
{
    TGriAttribute dialog(&m_frame);
    // A cancelled draft comes before the live grid, so the values typed last time reappear.
    dialog.load(m_gridDraft.value_or(m_frame.state().grid));
    if (runDialog(dialog) != QDialog::Accepted) {
        // The dialog writes into a copy, so a cancel never alters state().grid.
        GridAttributes draft = m_frame.state().grid;
        dialog.store(draft);
        m_gridDraft = draft;
        return;
    }
    m_gridDraft.reset();
    GridAttributes &grid = m_frame.state().grid;
    dialog.store(grid);
    // Only the spacing and the colour are copied into the program configuration.
    m_frame.config().gridX = grid.griX;
    m_frame.config().gridY = grid.griY;
    m_frame.config().gridColour = grid.colour;
    // Only the active editor is told to redraw its grid.
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->StructureGridding();
    }
}

} // namespace atelion
