#pragma once

#include "model/project_observer.h"

// The edit menu's commands on the current page: undo and redo through the project editor's
// history, lock and unlock, and the enabling of the commands that need a selection.
namespace atelion {

class ProjectEditor;
class TMainFrm;
struct SelectionCommands;

class EditCommands : private ProjectObserver
{
public:
    explicit EditCommands(TMainFrm &frame);
    ~EditCommands() override;
    EditCommands(const EditCommands &) = delete;
    EditCommands &operator=(const EditCommands &) = delete;

    // 撤消 and 重复: need an active editor; the editor redraws the restored page.
    void undo();
    void redo();
    // Undo is enabled while an older state exists, redo while a newer one does.
    void updateEnabling();
    // 多重复制: the multiple copy dialog for the selected organ.
    void multipleCopy();
    // 锁定 and 解锁: set the lock value a group takes, then lock the selection.
    void setLock(bool value);
    // Cut, Copy, Multiple copy, Lock, Unlock, Send to back and the alignment bar follow the
    // active editor's selection.
    void selectionChanged(const SelectionCommands &commands);

private:
    void pageChanged(int page, unsigned flags) override;
    void projectReloaded() override;
    void restore(bool (ProjectEditor::*step)(int page));

    TMainFrm &m_frame;
};

} // namespace atelion
