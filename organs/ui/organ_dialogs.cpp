/*
 * Creates each organ property dialog on first use from a fixed table keyed by dialog family, then
 * keeps it in a map for reuse. editOrgan maps the organ's type to its family, loads that dialog
 * with the store, device lists, canvas size, picture access and jump list, and places it. It then
 * runs the dialog and, only when it is accepted, stores the slot through one page edit committed
 * as an organ change. Placement remembers the size each family was placed at, so a dialog is
 * recentred only when that size changes. The trend dialog is never recentred.
 */
#include "organs/ui/organ_dialogs.h"

#include "model/project_editor.h"
#include "organs/ui/ascii_chinese_dialog.h"
#include "organs/ui/bar_dialog.h"
#include "organs/ui/bit_switch_dialog.h"
#include "organs/ui/date_dialog.h"
#include "organs/ui/dynamic_text_dialog.h"
#include "organs/ui/function_key_dialog.h"
#include "organs/ui/lamp_dialog.h"
#include "organs/ui/picture_dialog.h"
#include "organs/ui/register_dialog.h"
#include "organs/ui/shape_dialog.h"
#include "organs/ui/text_dialog.h"
#include "organs/ui/trend_dialog.h"
#include "ui/ui_hooks.h"

namespace atelion {

namespace {

// The trend dialog opens where it was last; at first here.
constexpr QPoint kTrendFirstPlace{429, 227};

// One table row holds the family, its window name and the function that creates that family's
// dialog under a given parent.
struct Maker
{
    DialogFamily family;
    const char *window; // objectName, the window name of the language files
    OrganDialog *(*make)(QWidget *parent);
};

template <typename Dialog> OrganDialog *make(QWidget *parent)
{
    return new Dialog(parent);
}

// windowNames reports these names in this order; dialog() uses the first row whose family matches.
constexpr Maker kMakers[] = {
    {DialogFamily::Text, "GroupBoxText", make<TGroupBoxText>},
    {DialogFamily::Register, "GroupBoxRegister", make<TGroupBoxRegister>},
    {DialogFamily::Lamp, "GroupBoxLamp", make<TGroupBoxLamp>},
    {DialogFamily::BitSwitch, "GroupBoxFunBut", make<TGroupBoxFunBut>},
    {DialogFamily::Trend, "GroupBoxCurrent", make<TGroupBoxCurrent>},
    {DialogFamily::Bar, "GroupBoxVirgate", make<TGroupBoxVirgate>},
    // Date and time, the drawn shapes, the picture.
    {DialogFamily::DateTime, "GroupBoxDate", make<TGroupBoxDate>},
    {DialogFamily::Shape, "GroupDrawPicture", make<TGroupDrawPicture>},
    {DialogFamily::Picture, "GroupBoxBmp", make<TGroupBoxBmp>},
    // Dynamic text, function key, ASCII/Chinese.
    {DialogFamily::DynamicText, "GroupBoxDText", make<TGroupBoxDText>},
    {DialogFamily::FunctionKey, "GroupBoxFunKey", make<TGroupBoxFunKey>},
    {DialogFamily::AsciiChinese, "GroupChangingLetter", make<TGroupChangingLetter>},
};

} // namespace

OrganDialogs::OrganDialogs(ProjectEditor &project, const DeviceLists &lists,
                           std::function<Size()> canvas, QWidget *parent,
                           std::function<void()> made)
    : m_project(project), m_lists(lists), m_canvas(std::move(canvas)), m_parent(parent),
      m_made(std::move(made))
{}

QStringList OrganDialogs::windowNames()
{
    QStringList names;
    for (const Maker &m : kMakers) {
        names << QString::fromLatin1(m.window);
    }
    return names;
}

// With a parent window the dialogs are its children and go with it.
OrganDialogs::~OrganDialogs()
{
    if (!m_parent) {
        for (auto &[family, dialog] : m_dialogs) {
            delete dialog;
        }
    }
}

OrganDialog *OrganDialogs::dialog(DialogFamily family)
{
    if (const auto it = m_dialogs.find(family); it != m_dialogs.end()) {
        return it->second;
    }
    for (const Maker &m : kMakers) {
        if (m.family == family) {
            OrganDialog *d = m.make(m_parent);
            if (family == DialogFamily::Trend) {
                // The trend dialog gets this position once, at creation; place() never moves it,
                // so later openings keep wherever it was left.
                d->move(kTrendFirstPlace);
            }
            m_dialogs[family] = d;
            // m_made runs after the new dialog is in the map, so it is called once per family.
            if (m_made) {
                m_made();
            }
            return d;
        }
    }
    // A family with no table row gives null, and editOrgan then returns false without showing
    // anything.
    return nullptr;
}

// Placed when first shown, and again when the dialog takes another size for another organ
// type (the shape dialog), so that it stays centred.
void OrganDialogs::place(DialogFamily family, OrganDialog *dialog)
{
    if (family == DialogFamily::Trend) {
        return;
    }
    const auto placed = m_placed.find(family);
    // An unchanged size leaves the dialog where it is, including where the user moved it.
    if (placed != m_placed.end() && placed->second == dialog->size()) {
        return;
    }
    if (placed == m_placed.end()) {
        // Only on the first placement is the dialog fitted to its contents before it is centred.
        dialog->adjustSize();
    }
    placeAboveCentre(dialog);
    m_placed[family] = dialog->size();
}

bool OrganDialogs::editOrgan(QWidget * /*parent*/, int page, int slot)
{
    const DialogFamily family = organRow(m_project.store().organType(page, slot)).dialog;
    OrganDialog *d = dialog(family);
    if (!d) {
        return false;
    }
    const OrganDialogContext context{&m_project.store(), &m_lists, m_canvas(), &m_pictures,
                                     &m_jumpList};
    d->load(context, page, slot);
    place(family, d);
    if (runDialog(*d) != QDialog::Accepted) {
        return false;
    }
    // The page edit is opened only after acceptance, so Cancel touches nothing; commit records the
    // change as one step marked as an organ change.
    PageEdit edit = m_project.editPage(page);
    d->store(edit.store(), page, slot);
    edit.commit(page_change::Organs);
    return true;
}

} // namespace atelion
