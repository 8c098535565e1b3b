/*
 * Opens the help page for a PLC device link, using the file path that deviceHelpFile derives from
 * the store and link. A missing page does nothing. A hook installed with setHelpOpener takes the
 * page in place of the help window. Otherwise the page opens in a help window parented to the
 * active modal or active window. deviceHelpButton builds the small "?" button.
 */
#include "organs/ui/plc_device_help.h"

#include "organs/device_help.h"
#include "ui/dialog_controls.h"
#include "ui/help_window.h"

#include <QApplication>
#include <QPushButton>

#include <system_error>

namespace atelion {
namespace {

HelpOpener &opener()
{
    // The hook is created empty on first use and stays empty until setHelpOpener installs one.
    static HelpOpener hook;
    return hook;
}

} // namespace

HelpOpener setHelpOpener(HelpOpener hook)
{
    // Returning the previous hook lets a caller restore it later; installing an empty hook brings
    // back the help window.
    HelpOpener previous = std::move(opener());
    opener() = std::move(hook);
    return previous;
}

void SpecifyingPLCDevicesHelp(const PageStore &store, int link)
{
    const std::filesystem::path page = deviceHelpFile(store, link);
    std::error_code error;
    // With the error_code overload, a failed check counts as no page and throws nothing.
    if (!std::filesystem::is_regular_file(page, error)) {
        return;
    }
    if (opener()) {
        opener()(page);
        return;
    }
    QWidget *asking = QApplication::activeModalWidget();
    // A modal dialog that is asking is preferred as the parent, so the help window opens above it.
    helpWindow(asking ? asking : QApplication::activeWindow()).showPage(page, helpContents());
}

QPushButton *deviceHelpButton()
{
    QPushButton *b = controls::button("HelpButton", QStringLiteral("?"));
    b->setMaximumWidth(28);
    return b;
}

} // namespace atelion
