/*
 * Implements the macro verb with three actions on a project's macro database. list prints every
 * line up to the last used one, export writes the table to a .Mac file, and import replaces the
 * table from one. existingProject checks the project before any action runs. Export and import
 * refuse any table that checkLabels faults, so such a table is not written. Register names in the
 * listing come from the Link 1 protocol through registerKind.
 */
#include "cli/verbs.h"
#include "macro/label_check.h"
#include "macro/mac_file.h"
#include "macro/macro_line_text.h"
#include "macro/macro_table.h"
#include "model/project_file.h"
#include "params/device_lists.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <iostream>

namespace atelion::cli {
namespace {

// A .Mac file is at most a header and 100 lines; anything much larger is not one.
constexpr std::uintmax_t kMaxMacFileBytes = 1u << 20;

std::filesystem::path existingProject(const std::string &path)
{
    std::error_code ec;
    // A path that is not a regular file, or cannot be checked, raises runtime_error before
    // requireProject runs.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("Project file not found: " + path);
    }
    requireProject(path);
    return path;
}

// Registers are shown with the name of the Link 1 protocol's first word device; "D" when the
// project or the protocol database cannot tell.
MacroRegisterKind registerKind(const std::filesystem::path &project)
{
    // Any exception from opening the project or loading the protocol database is swallowed, so the
    // listing still appears with the default kind.
    MacroRegisterKind kind;
    try {
        PageStore store;
        if (!openProject(store, project).outcome.ok) {
            return kind;
        }
        const LinkDevices devices =
            loadLinkDevices(protocolDbPath(), get(store, settings::Link1Protocol));
        // Only the first word device is used, with its maximum converted through deviceNumber.
        if (!devices.W_DeviceName.empty()) {
            kind.name = devices.W_DeviceName.front();
            kind.maximum = deviceNumber(devices.W_DeviceMax.front());
        }
    } catch (const std::exception &) {
    }
    return kind;
}

int list(const std::filesystem::path &project)
{
    const MacroRegisterKind kind = registerKind(project);
    const MacroLoadResult loaded = loadMacroTable(project);
    // A truncated load warns on stderr, and the lines that were read are still listed.
    if (loaded.truncated) {
        std::cerr
            << "The macro database holds more than 100 lines; only the first 100 were read.\n";
    }
    const int last = lastUsedLine(loaded.table);
    // Lines print 1-based up to and including the last used one; empty lines before it still
    // print, so numbers match table positions.
    for (int i = 0; i <= last; ++i) {
        std::cout << (i + 1) << "\t"
                  << terminalText(gbkToUtf8(
                         macroLineText(loaded.table[static_cast<std::size_t>(i)], kind)))
                  << "\n";
    }
    return kExitOk;
}

int exportTo(const std::filesystem::path &project, std::filesystem::path file)
{
    requireOutputName(file);
    const MacroTable table = loadMacroTable(project).table;
    if (const auto fault = checkLabels(table)) {
        std::cerr << fault->en << "\n";
        return kExitRefused;
    }
    // The extension is forced to .Mac after the name check, and refuseProjectFileAsOutput then
    // checks the final name against the project.
    file.replace_extension(".Mac");
    refuseProjectFileAsOutput(file, project);
    // The export goes through writeFileAtomic.
    writeFileAtomic(file, encodeMacFile(table));
    std::cout << "Wrote " << file.string() << " (" << (lastUsedLine(table) + 1) << " lines)\n";
    return kExitOk;
}

int importFrom(const std::filesystem::path &project, const std::filesystem::path &file)
{
    std::vector<std::uint8_t> bytes;
    try {
        // A read failure is reported as a refusal and does not propagate.
        bytes = readFile(file, kMaxMacFileBytes);
    } catch (const FileError &e) {
        std::cerr << "Cannot read the macro file: " << e.what() << "\n";
        return kExitRefused;
    }
    // When decoding fails, table is empty and message and detail say why.
    const MacFileResult decoded = decodeMacFile(bytes);
    if (!decoded.table) {
        std::cerr << decoded.message.en << " (" << decoded.detail << ")\n";
        return kExitRefused;
    }
    if (const auto fault = checkLabels(*decoded.table)) {
        std::cerr << fault->en << "\n";
        return kExitRefused;
    }
    // Only a decoded table that passed checkLabels reaches the database.
    saveMacroTable(project, *decoded.table);
    std::cout << "Imported " << (lastUsedLine(*decoded.table) + 1) << " lines into "
              << macroDbPathFor(project).string() << "\n";
    return kExitOk;
}

} // namespace

int runMacro(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    // The action comes first, the project second, and for export or import the file third. The
    // project is checked before dispatch, so an unknown action with a bad project reports the
    // project error.
    const std::string &action = args.require(0, "list, export or import");
    const std::filesystem::path project = existingProject(args.require(1, "PROJECT.QV3"));
    if (action == "list") {
        return list(project);
    }
    if (action == "export") {
        return exportTo(project, args.require(2, "FILE.Mac"));
    }
    if (action == "import") {
        return importFrom(project, args.require(2, "FILE.Mac"));
    }
    throw UsageError("unknown action \"" + action + "\"");
}

} // namespace atelion::cli
