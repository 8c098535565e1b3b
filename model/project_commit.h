#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// All-or-nothing changes of several files of one project (".QV3", ".M", ".PIC", ...).
//
// A command builds the new content of every file it changes under a staged name beside the
// project ("p.QV3.staged<pid>-<file>"), then commit() flushes them and writes the commit record
// "p.QV3.commit" (atomically: temporary name, flush, rename) listing what to replace and what to
// remove. The record's rename is the moment the change happens: afterwards the staged files are
// renamed over their targets, removals done, and the record deleted last.
//
// recoverProjectFiles(), run before a project or one of its databases is opened, finishes what a
// killed command left: a record is replayed (the renames still to do are done, the removals
// repeated), and staged files that no record names are deleted (the change never happened). So
// after a kill at any moment the next open sees all old files or all new ones. A process that is
// still running keeps its staged files and its record.
namespace atelion {

class ProjectCommit
{
public:
    explicit ProjectCommit(std::filesystem::path project);
    // Staged files of a change never committed are removed.
    ~ProjectCommit();
    ProjectCommit(const ProjectCommit &) = delete;
    ProjectCommit &operator=(const ProjectCommit &) = delete;

    // `target` (a file in the project's folder) gets these bytes.
    void write(const std::filesystem::path &target, std::span<const std::uint8_t> bytes);
    // `target` becomes a copy of the database `source` (may be `target` itself) that the caller
    // changes through the returned name; a copy of a consistent state, even when the source has
    // a journal left by a killed writer. The caller closes the database before commit().
    std::filesystem::path copyDatabase(const std::filesystem::path &source,
                                       const std::filesystem::path &target);
    // `target` is removed (nothing happens when it does not exist).
    void remove(const std::filesystem::path &target);
    // Makes every staged change at once. Throws FileError; before the record is written a
    // failure changes nothing, after it the next open finishes the change.
    void commit();

    bool empty() const { return m_entries.empty(); }

private:
    struct Entry
    {
        bool remove = false;
        std::string target; // file name in the project's folder
    };
    std::filesystem::path stagedName(const std::filesystem::path &target);
    void discard() noexcept;

    std::filesystem::path m_project;
    std::filesystem::path m_folder;
    std::vector<Entry> m_entries;
    bool m_done = false;
};

// Finishes or rolls back what a killed ProjectCommit left beside `project`. Throws FileError
// when a decided change cannot be finished (its files stay for the next try).
void recoverProjectFiles(const std::filesystem::path &project);

// "p.QV3.commit" and the name prefix of the staged files, for tests and the folder listing.
std::filesystem::path commitRecordPath(const std::filesystem::path &project);
std::string stagedPrefix(const std::filesystem::path &project);

} // namespace atelion
