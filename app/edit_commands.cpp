/*
 * Binds the edit menu's commands and the alignment bar's nine buttons on the main frame to
 * handlers that act on the active structure editor. Undo and redo share restore, which applies a
 * ProjectEditor member function to the active editor's page and then refreshes the enabling. As a
 * project observer the object refreshes undo and redo when a page changes or the project is
 * reloaded, and selectionChanged enables the commands that depend on the editor's selection. The
 * constructor registers the observer and the destructor removes it, so instances cannot be copied.
 */
#include "app/edit_commands.h"

#include "app/main_window.h"
#include "app/multiple_copy_dialog.h"
#include "editor/structure_page.h"
#include "ui/ui_hooks.h"
#include "ui/wait_cursor.h"

#include <QAction>

namespace atelion {
namespace {

// The index plus one is the alignment mode passed to AlignComponent, e.g. AlignTopButton is
// fourth, so mode 4; selectionChanged enables all nine together.
const char *const kAlignmentCommands[] = {
    "AlignLeftButton",  "AlignHCenterButton", "AlignRightButton", "AlignTopButton",
    "AlignVCenterButton", "AlignBottomButton", "SameWidthButton",  "SameHeightButton",
    "SameSizeButton"};

} // namespace

EditCommands::EditCommands(TMainFrm &frame) : m_frame(frame)
{
    m_frame.bind("UndoItem", [this] { undo(); });
    m_frame.bind("RedoItem", [this] { redo(); });
    m_frame.bind("MultiCopyItem", [this] { multipleCopy(); });
    m_frame.bind("LockItem", [this] { setLock(true); });
    m_frame.bind("UnlockItem", [this] { setLock(false); });
    // The alignment bar's buttons in mode order 1..9.
    for (int mode = 1; const char *name : kAlignmentCommands) {
        // mode is captured by value, so each button keeps its own number after the loop increments
        // it.
        m_frame.bind(name, [this, mode] {
            // Without an active editor an alignment button does nothing.
            if (TStructureP *editor = m_frame.activeEditor()) {
                editor->AlignComponent(mode);
            }
        });
        ++mode;
    }
    // Registering lets pageChanged and projectReloaded run; the destructor removes the
    // registration before the object goes away.
    m_frame.project().addObserver(this);
}

EditCommands::~EditCommands()
{
    m_frame.project().removeObserver(this);
}

void EditCommands::undo()
{
    restore(&ProjectEditor::undo);
}

void EditCommands::redo()
{
    restore(&ProjectEditor::redo);
}

// The step's bool result is not used; the enabling is refreshed even when no editor is active.
void EditCommands::restore(bool (ProjectEditor::*step)(int page))
{
    if (TStructureP *editor = m_frame.activeEditor()) {
        const WaitCursor wait;
        // The editor redraws and deselects when the project editor reports the restored page.
        (m_frame.project().*step)(editor->pageNumber());
    }
    updateEnabling();
}

void EditCommands::updateEnabling()
{
    const TStructureP *editor = m_frame.activeEditor();
    // With no editor the page is 0, but the editor test in both conditions keeps Undo and Redo
    // disabled in that case.
    const int page = editor ? editor->pageNumber() : 0;
    const bool open = m_frame.projectOpen();
    m_frame.action("UndoItem")->setEnabled(open && editor && m_frame.project().canUndo(page));
    m_frame.action("RedoItem")->setEnabled(open && editor && m_frame.project().canRedo(page));
    if (!editor) {
        selectionChanged({}); // the last editor closed with something selected
    }
}

void EditCommands::multipleCopy()
{
    // The dialog opens only when an editor is active and the menu item is enabled, which
    // selectionChanged sets from the selection.
    if (!m_frame.activeEditor() || !m_frame.action("MultiCopyItem")->isEnabled()) {
        return;
    }
    TMulripleCopyFrm dialog(m_frame);
    runDialog(dialog);
}

void EditCommands::setLock(bool value)
{
    // The value is stored in the shared state before lockSelection runs, so the editor applies the
    // value just set.
    m_frame.state().lockValue = value;
    if (TStructureP *editor = m_frame.activeEditor()) {
        editor->lockSelection();
    }
}

void EditCommands::selectionChanged(const SelectionCommands &c)
{
    const auto enable = [this](const char *name, bool on) { m_frame.action(name)->setEnabled(on); };
    enable("EditCutItem", c.cut);
    enable("EditCopyItem", c.cut);
    enable("MultiCopyItem", c.multipleCopy);
    enable("LockItem", c.lock);
    enable("UnlockItem", c.unlock);
    enable("SendToBackButton", c.sendToBack);
    for (const char *name : kAlignmentCommands) {
        enable(name, c.align);
    }
}

void EditCommands::pageChanged(int, unsigned)
{
    // Enabled at once instead of at the next tick of the one-second timer.
    updateEnabling();
}

// A reload can replace the history, so the undo and redo enabling is recomputed.
void EditCommands::projectReloaded()
{
    updateEnabling();
}

} // namespace atelion
