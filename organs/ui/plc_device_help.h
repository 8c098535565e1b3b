#pragma once

#include "model/page_store.h"

#include <filesystem>
#include <functional>

class QPushButton;

// SpecifyingPLCDevicesHelp: the "?" buttons of the organ dialogs open the device help page of
// the link's PLC protocol in the program's help window. Without the page nothing happens.
namespace atelion {

void SpecifyingPLCDevicesHelp(const PageStore &store, int link);

// Replaces the browser (tests); an empty function restores it. Returns the previous one.
using HelpOpener = std::function<void(const std::filesystem::path &page)>;
HelpOpener setHelpOpener(HelpOpener opener);

// The "?" button beside a device list.
QPushButton *deviceHelpButton();

} // namespace atelion
