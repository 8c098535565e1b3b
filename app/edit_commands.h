#pragma once

#include "model/project_observer.h"

// The edit menu's commands on the current page: undo and redo through the project editor's
// history (the organ clipboard joins them later).
namespace atelion {

class ProjectEditor;
class TMainFrm;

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

private:
    void pageChanged(int page, unsigned flags) override;
    void projectReloaded() override;
    void restore(bool (ProjectEditor::*step)(int page));

    TMainFrm &m_frame;
};

} // namespace atelion
