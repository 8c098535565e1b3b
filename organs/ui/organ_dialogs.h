#pragma once

#include "organs/organ_catalogue.h"
#include "organs/ui/organ_dialog.h"
#include "organs/ui/organ_dialog_host.h"
#include "params/device_lists.h"

#include <QSize>
#include <QStringList>

#include <functional>
#include <map>

// The property dialogs of the organs, each made on its first use and then kept: the page editor
// names an organ and gets the dialog of its type's family, loaded with the slot; OK stores it in
// one step of the project editor, Cancel leaves the page as it was.
namespace atelion {

class OrganDialog;
class ProjectEditor;

class OrganDialogs : public OrganDialogHost
{
public:
    // `lists` are the program's current device lists (refilled in place when the working
    // parameters change); `canvas` gives the page editor's DisplayWidth and DisplayHeight;
    // `made` is told when a dialog has been made (to give it the interface language).
    OrganDialogs(ProjectEditor &project, const DeviceLists &lists, std::function<Size()> canvas,
                 QWidget *parent, std::function<void()> made = {});
    ~OrganDialogs() override;
    OrganDialogs(const OrganDialogs &) = delete;
    OrganDialogs &operator=(const OrganDialogs &) = delete;

    bool editOrgan(QWidget *parent, int page, int slot) override;
    // The picture library and its chooser window, from the layer that owns them.
    void setPictures(PictureAccess pictures) { m_pictures = std::move(pictures); }

    // The dialog of a family, made now if it was not; nullptr for the families not built yet.
    OrganDialog *dialog(DialogFamily family);
    // The window names of the dialogs (their objectNames).
    static QStringList windowNames();
    // The page targets the function key offers, as the main window's page list last built them.
    void setJumpList(const QStringList &list) { m_jumpList = list; }
    const QStringList &jumpList() const { return m_jumpList; }

private:
    void place(DialogFamily family, OrganDialog *dialog);

    ProjectEditor &m_project;
    const DeviceLists &m_lists;
    std::function<Size()> m_canvas;
    std::map<DialogFamily, OrganDialog *> m_dialogs;
    std::map<DialogFamily, QSize> m_placed; // the size each dialog was placed for
    QWidget *m_parent = nullptr;            // owns the dialogs; without one they are deleted here
    std::function<void()> m_made;
    PictureAccess m_pictures;
    QStringList m_jumpList;
};

} // namespace atelion
