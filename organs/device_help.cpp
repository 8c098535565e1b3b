/*
 * Builds help paths under the data directory: the contents page and a device page for each
 * protocol.
 */
#include "organs/device_help.h"

#include "model/settings_record.h"
#include "platform/data_dir.h"

#include <string>

namespace atelion {

std::filesystem::path helpContents()
{
    return dataDir() / "help" / "index.htm";
}

std::filesystem::path deviceHelpFile(const PageStore &store, int link)
{
    // Any link other than 2 reads link 1's protocol; protocol 3 gives Device3.htm.
    const int protocol = get(store, link == 2 ? settings::Link2Protocol : settings::Link1Protocol);
    return dataDir() / "help" / ("Device" + std::to_string(protocol) + ".htm");
}

} // namespace atelion
