#include "organs/ui/plc_device_help.h"

#include "organs/device_help.h"
#include "ui/dialog_controls.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

#include <system_error>

namespace atelion {
namespace {

HelpOpener &opener()
{
    static HelpOpener hook;
    return hook;
}

} // namespace

HelpOpener setHelpOpener(HelpOpener hook)
{
    HelpOpener previous = std::move(opener());
    opener() = std::move(hook);
    return previous;
}

void SpecifyingPLCDevicesHelp(const PageStore &store, int link)
{
    const std::filesystem::path page = deviceHelpFile(store, link);
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        return;
    }
    if (opener()) {
        opener()(page);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

QPushButton *deviceHelpButton()
{
    QPushButton *b = controls::button("HelpButton", QStringLiteral("?"));
    b->setMaximumWidth(28);
    return b;
}

} // namespace atelion
