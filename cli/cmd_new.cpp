#include "cli/verbs.h"
#include "macro/macro_table.h"
#include "model/project_commit.h"
#include "model/project_file.h"
#include "organs/picture_library.h"

#include <iostream>
#include <optional>

namespace atelion::cli {
namespace {

// A new project would take over macro and picture databases left under its name.
std::vector<std::filesystem::path> sidecarsOf(const std::filesystem::path &project)
{
    return {macroDbPathFor(project), pictureDbPathFor(project)};
}

// The first file of the project `path` that exists already, if any.
std::optional<std::filesystem::path> existingProjectFile(const std::filesystem::path &path)
{
    std::vector<std::filesystem::path> files = sidecarsOf(path);
    files.insert(files.begin(), path);
    for (const std::filesystem::path &file : files) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

} // namespace

int runNew(const std::vector<std::string> &argv)
{
    const Args args(argv, {});
    const std::string &path = args.require(0, "PROJECT.QV3");
    const bool force = args.flag("--force");

    if (const auto existing = existingProjectFile(path); existing && !force) {
        std::cerr << existing->string()
                  << " already exists; give --force to replace the project and remove its macro "
                     "and picture databases\n";
        return kExitRefused;
    }
    PageStore store;
    newProject(store, makeSuperPassword());
    // With --force the new project file and the removal of the old databases happen together.
    // Without it there is nothing to remove; a project named through a link is written through
    // the link, its databases removed afterwards, as before.
    std::optional<ProjectCommit> commit;
    SaveOptions options;
    std::error_code linkError;
    if (force && !std::filesystem::is_symlink(path, linkError)) {
        options.commit = &commit.emplace(path);
    }
    const FileOutcome outcome = saveProject(store, path, ReservedEntries{}, options);
    if (!outcome.ok) {
        printMessage(std::cerr, outcome.message.en);
        std::cerr << "Detail: " << outcome.detail << "\n";
        return kExitRefused;
    }
    const std::vector<std::filesystem::path> removed =
        force ? sidecarsOf(path) : std::vector<std::filesystem::path>{};
    for (const std::filesystem::path &sidecar : removed) {
        if (commit) {
            commit->remove(sidecar);
            continue;
        }
        std::error_code ec;
        std::filesystem::remove(sidecar, ec);
        if (ec) {
            std::cerr << "Cannot remove " << sidecar.string() << ": " << ec.message() << "\n";
            return kExitRefused;
        }
    }
    if (commit) {
        commit->commit();
    }
    std::cout << "Created " << path << "\n";
    return kExitOk;
}

} // namespace atelion::cli
