#include "organs/ui/organ_dialogs.h"

#include "model/project_editor.h"
#include "organs/ui/bar_dialog.h"
#include "organs/ui/bit_switch_dialog.h"
#include "organs/ui/lamp_dialog.h"
#include "organs/ui/register_dialog.h"
#include "organs/ui/text_dialog.h"
#include "organs/ui/trend_dialog.h"
#include "ui/ui_hooks.h"

namespace atelion {

namespace {
// The trend dialog opens where it was last; at first here.
constexpr QPoint kTrendFirstPlace{429, 227};
} // namespace

OrganDialogs::OrganDialogs(ProjectEditor &project, const DeviceLists &lists,
                           std::function<Size()> canvas, QWidget *parent)
    : m_project(project), m_lists(lists), m_canvas(std::move(canvas)), m_ownsDialogs(!parent)
{
    m_dialogs = {
        {DialogFamily::Text, new TGroupBoxText(parent)},
        {DialogFamily::Register, new TGroupBoxRegister(parent)},
        {DialogFamily::Lamp, new TGroupBoxLamp(parent)},
        {DialogFamily::BitSwitch, new TGroupBoxFunBut(parent)},
        {DialogFamily::Trend, new TGroupBoxCurrent(parent)},
        {DialogFamily::Bar, new TGroupBoxVirgate(parent)},
    };
    m_dialogs[DialogFamily::Trend]->move(kTrendFirstPlace);
}

// With a parent window the dialogs are its children and go with it.
OrganDialogs::~OrganDialogs()
{
    if (m_ownsDialogs) {
        for (auto &[family, dialog] : m_dialogs) {
            delete dialog;
        }
    }
}

OrganDialog *OrganDialogs::dialog(DialogFamily family) const
{
    const auto it = m_dialogs.find(family);
    return it == m_dialogs.end() ? nullptr : it->second;
}

void OrganDialogs::place(DialogFamily family, OrganDialog *dialog)
{
    if (family == DialogFamily::Trend || m_placed[family]) {
        return;
    }
    dialog->adjustSize();
    placeAboveCentre(dialog);
    m_placed[family] = true;
}

bool OrganDialogs::editOrgan(QWidget * /*parent*/, int page, int slot)
{
    const DialogFamily family = organRow(m_project.store().organType(page, slot)).dialog;
    OrganDialog *d = dialog(family);
    if (!d) {
        return false;
    }
    const OrganDialogContext context{&m_project.store(), &m_lists, m_canvas()};
    d->load(context, page, slot);
    place(family, d);
    if (runDialog(*d) != QDialog::Accepted) {
        return false;
    }
    PageEdit edit = m_project.editPage(page);
    d->store(edit.store(), page, slot);
    edit.commit(page_change::Organs);
    return true;
}

} // namespace atelion
