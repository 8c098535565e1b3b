/*
 * Gathers, for one project file, what dumpProject needs beyond the page store. The device lists
 * come from the protocol database named by the Link 1 and Link 2 protocol settings, and the macro
 * table and the picture list come from the project's side files. ProjectSidecars owns these as
 * optionals and sources() hands out pointers into them, so it must outlive any DumpSources taken
 * from it and the dump made with it. dumpProjectFile opens a project, reads its side data and
 * dumps it; diffProjectFiles does this for two files at once and compares the results.
 */
#include "exchange/dump_sources.h"

#include "exchange/dump_diff.h"
#include "model/project_file.h"
#include "model/record_db.h"
#include "model/settings_record.h"
#include "organs/picture_library.h"

#include <future>
#include <memory>

namespace atelion {

std::optional<DeviceLists> readDeviceLists(const PageStore &store)
{
    try {
        DeviceLists lists;
        lists.link1 = loadLinkDevices(protocolDbPath(), get(store, settings::Link1Protocol));
        lists.link2 = loadLinkDevices(protocolDbPath(), get(store, settings::Link2Protocol));
        return lists;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

MacroRegisterKind macroRegistersOf(const DeviceLists *devices)
{
    MacroRegisterKind kind;
    // Expects W_DeviceMax to have an entry whenever W_DeviceName has one; with no lists or no word
    // device, the default MacroRegisterKind is returned.
    if (devices && !devices->link1.W_DeviceName.empty()) {
        kind.name = devices->link1.W_DeviceName.front();
        kind.maximum = deviceNumber(devices->link1.W_DeviceMax.front());
    }
    return kind;
}

std::optional<MacroTable> readMacroIfPresent(const std::filesystem::path &project)
{
    std::error_code ec;
    // With the error_code overload, a path that cannot be checked counts as absent instead of
    // throwing.
    if (!std::filesystem::exists(macroDbPathFor(project), ec)) {
        return std::nullopt;
    }
    return loadMacroTable(project).table;
}

std::optional<std::vector<DumpPicture>> readPicturesIfPresent(const std::filesystem::path &project)
{
    const std::filesystem::path file = pictureDbPathFor(project);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    const RecordDb db(file, kPictureDbPassword, /*readOnly=*/true);
    std::vector<DumpPicture> pictures;
    for (const DbRow &r :
         db.select(kPictureTable, DbCondition{"PID", static_cast<long long>(kListedPid)})) {
        DumpPicture p;
        p.id = r.integer("ID");
        p.name = r.text("FName");
        p.ext = r.text("Ext");
        const Blob bytes = r.blob("Pic");
        p.bytes = bytes.size();
        p.hash = contentHash(bytes);
        try {
            const RgbImage image = decodeStoredPicture(p.ext, bytes);
            p.width = image.width;
            p.height = image.height;
        } catch (const std::exception &) {
            // Shown as 0x0: the hash still tells whether the bytes changed.
        }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

DumpSources ProjectSidecars::sources() const
{
    DumpSources s;
    // Pointers into this object's optionals: an empty optional gives null, which dumpProject reads
    // as a missing part.
    s.devices = devices ? &*devices : nullptr;
    s.macro = macro ? &*macro : nullptr;
    s.macroRegisters = macroRegistersOf(s.devices);
    s.pictures = pictures ? &*pictures : nullptr;
    return s;
}

ProjectSidecars readSidecars(const PageStore &store, const std::filesystem::path &project)
{
    ProjectSidecars sidecars;
    sidecars.devices = readDeviceLists(store);
    sidecars.macro = readMacroIfPresent(project);
    sidecars.pictures = readPicturesIfPresent(project);
    return sidecars;
}

ProjectDump dumpProjectFile(const std::filesystem::path &project, bool sidecarFiles)
{
    const auto store = std::make_unique<PageStore>();
    const OpenResult opened = openProject(*store, project);
    if (!opened.outcome.ok) {
        throw std::runtime_error(project.string() + ": " + opened.outcome.message.en + " (" +
                                 opened.outcome.detail + ")");
    }
    ProjectSidecars sidecars;
    if (sidecarFiles) {
        sidecars = readSidecars(*store, project);
    } else {
        // Device lists come from the protocol database, not from the project's side files, so they
        // are read either way.
        sidecars.devices = readDeviceLists(*store);
    }
    return dumpProject(*store, sidecars.sources());
}

std::vector<std::string> diffProjectFiles(const std::filesystem::path &before,
                                          const std::filesystem::path &after)
{
    // The first dump runs on its own thread while this one makes the second. get() rethrows an
    // exception from that thread, and if the second dump throws, the future's destructor waits for
    // the first, so the captured `before` stays valid.
    auto first = std::async(std::launch::async, [&] { return dumpProjectFile(before); });
    const ProjectDump second = dumpProjectFile(after);
    return diffDumps(first.get(), second);
}

} // namespace atelion
