/*
 * Makes a change of several files beside a project all-or-nothing. Each new file is built under a
 * staged name that carries this process's pid, and a line-based commit record, written atomically,
 * decides the change. ProjectCommit gathers replace and remove entries, each checked by
 * stagedName. commit flushes the staged files, writes the record and then calls
 * recoverProjectFiles, which renames, removes and deletes the record last. The same recovery runs
 * on construction and before a project is opened: a dead process's record is finished and its
 * unnamed staged files are deleted, while a live writer's files are left alone.
 */
#include "model/project_commit.h"

#include "model/record_db.h"
#include "platform/file_io.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace atelion {
namespace {

namespace fs = std::filesystem;

constexpr const char *kRecordSuffix = ".commit";
constexpr const char *kStagedMark = ".staged";
// A record reads, one item per line: this header, "pid 1234", any number of "replace NAME" or
// "remove NAME" lines in entry order, then "end".
constexpr const char *kRecordHeader = "atelion project commit";
constexpr const char *kPidWord = "pid ";
constexpr const char *kReplaceWord = "replace ";
constexpr const char *kRemoveWord = "remove ";
constexpr const char *kRecordEnd = "end";

fs::path folderOf(const fs::path &project)
{
    return project.has_parent_path() ? project.parent_path() : fs::path(".");
}

// For project "d/p.QV3" and pid 1234 this gives "p.QV3.staged1234-"; the dash marks where the pid
// ends for removeStrayStagedFiles.
std::string stagedPrefixFor(const fs::path &project, long pid)
{
    return stagedPrefix(project) + std::to_string(pid) + "-";
}

struct Record
{
    long pid = 0;
    std::vector<std::pair<bool, std::string>> entries; // remove?, target name
};

// A record without its end line was never completely written: it decides nothing.
std::optional<Record> readRecord(const fs::path &file)
{
    const std::vector<std::uint8_t> bytes = readFile(file, 1u << 20);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(in, line) || line != kRecordHeader) {
        return std::nullopt;
    }
    Record r;
    if (!std::getline(in, line) || !line.starts_with(kPidWord)) {
        return std::nullopt;
    }
    const std::string digits = line.substr(std::string_view(kPidWord).size());
    // The pid must run to the end of the line: "pid 12x" leaves end short and the record is
    // rejected.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), r.pid);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    while (std::getline(in, line)) {
        if (line == kRecordEnd) {
            return r;
        }
        const bool remove = line.starts_with(kRemoveWord);
        if (!remove && !line.starts_with(kReplaceWord)) {
            return std::nullopt;
        }
        const std::string name =
            line.substr(std::string_view(remove ? kRemoveWord : kReplaceWord).size());
        // Refusing a slash, "." and ".." keeps replay to files directly in the project's folder.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            return std::nullopt;
        }
        r.entries.emplace_back(remove, name);
    }
    return std::nullopt;
}

// Each step can be repeated. Removing a file that is already gone is not an error, and a replace
// whose staged file is missing was already renamed by an interrupted replay. The first error
// throws before the record is deleted, so the next recovery starts over.
void replay(const fs::path &project, const Record &r)
{
    const fs::path folder = folderOf(project);
    for (const auto &[remove, name] : r.entries) {
        const fs::path target = folder / name;
        std::error_code ec;
        if (remove) {
            fs::remove(target, ec);
        } else {
            const fs::path staged = folder / (stagedPrefixFor(project, r.pid) + name);
            if (fs::exists(staged, ec)) {
                fs::rename(staged, target, ec);
            }
        }
        if (ec) {
            throw FileError("Cannot finish the last change of " + project.string() + ": " +
                            target.string() + ": " + ec.message());
        }
    }
    flushToDisk(folder);
}

// Staged files (and their database journals) whose writer is gone and that no record names.
void removeStrayStagedFiles(const fs::path &project)
{
    const std::string prefix = stagedPrefix(project);
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(project), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        long pid = 0;
        const char *first = name.data() + prefix.size();
        const auto [end, err] = std::from_chars(first, name.data() + name.size(), pid);
        // Example: "p.QV3.staged1234-p.PIC", or its "-journal", parses pid 1234 and stops on '-'.
        // This runs after any record was replayed and deleted, so a dead pid's leftovers belong to
        // a change that never happened.
        if (err == std::errc() && *end == '-' && processGone(pid)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// A replaced file keeps the permissions it had.
void keepPermissions(const fs::path &target, const fs::path &staged)
{
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (!ec && fs::is_regular_file(st)) {
        fs::permissions(staged, st.permissions(), ec);
    }
}

} // namespace

fs::path commitRecordPath(const fs::path &project)
{
    return project.string() + kRecordSuffix;
}

std::string stagedPrefix(const fs::path &project)
{
    return project.filename().string() + kStagedMark;
}

// An existing record has three outcomes. A readable record of another live process returns at
// once, leaving every staged file. A readable record of a dead process, or of this one (how commit
// finishes its own change), is replayed and deleted. An unreadable or incomplete record is deleted
// unreplayed, which rolls the change back.
void recoverProjectFiles(const fs::path &project)
{
    const fs::path recordFile = commitRecordPath(project);
    std::error_code ec;
    if (fs::exists(recordFile, ec)) {
        std::optional<Record> r;
        try {
            r = readRecord(recordFile);
        } catch (const FileError &) {
            r.reset();
        }
        if (r && !processGone(r->pid) && r->pid != ::getpid()) {
            return; // its writer is still at work
        }
        if (r) {
            replay(project, *r);
        }
        fs::remove(recordFile, ec);
        if (ec) {
            throw FileError("Cannot remove " + recordFile.string() + ": " + ec.message());
        }
    }
    removeStrayStagedFiles(project);
}

ProjectCommit::ProjectCommit(fs::path project)
    : m_project(std::move(project)), m_folder(folderOf(m_project))
{
    // A change left by a killed command is finished before a new one starts.
    recoverProjectFiles(m_project);
}

// Only commit sets m_done, even when nothing was staged, so an abandoned or failed change removes
// the staged files of its entries.
ProjectCommit::~ProjectCommit()
{
    if (!m_done) {
        discard();
    }
}

// A line break would split the record's line in two, and a second entry for one name would share
// its staged file. remove() runs the same checks, so one name cannot be both replaced and removed.
fs::path ProjectCommit::stagedName(const fs::path &target)
{
    if (folderOf(target) != m_folder) {
        throw FileError(target.string() + " is not in the folder of " + m_project.string());
    }
    refuseReadOnly(target);
    const std::string name = target.filename().string();
    if (name.find('\n') != std::string::npos) {
        throw FileError("A file name with a line break cannot be part of a project change");
    }
    for (const Entry &e : m_entries) {
        if (e.target == name) {
            throw FileError(name + " is changed twice in one project change");
        }
    }
    return m_folder / (stagedPrefixFor(m_project, ::getpid()) + name);
}

void ProjectCommit::write(const fs::path &target, std::span<const std::uint8_t> bytes)
{
    const fs::path staged = stagedName(target);
    std::error_code ec;
    fs::remove(staged, ec);
    writeNewFile(staged, bytes);
    m_entries.push_back({false, target.filename().string()});
}

fs::path ProjectCommit::copyDatabase(const fs::path &source, const fs::path &target)
{
    const fs::path staged = stagedName(target);
    std::error_code ec;
    fs::remove(staged, ec);
    try {
        // Opening for writing rolls back what a killed writer left in the source's journal.
        RecordDb db(source, "");
        db.compactInto(staged);
    } catch (const DbError &e) {
        // The partial copy is removed and the DbError becomes a FileError, which copySidecars
        // answers with a plain byte copy.
        fs::remove(staged, ec);
        throw FileError("Cannot copy " + source.string() + ": " + e.what());
    }
    m_entries.push_back({false, target.filename().string()});
    return staged;
}

void ProjectCommit::remove(const fs::path &target)
{
    stagedName(target); // checks the name
    m_entries.push_back({true, target.filename().string()});
}

void ProjectCommit::commit()
{
    if (m_entries.empty()) {
        m_done = true;
        return; // nothing changes, so nothing is written
    }
    std::ostringstream record;
    record << kRecordHeader << "\n" << kPidWord << ::getpid() << "\n";
    for (const Entry &e : m_entries) {
        if (!e.remove) {
            // Each staged file takes the target's current permissions and is flushed before the
            // record exists, so the record names only content already on disk.
            const fs::path staged = m_folder / (stagedPrefixFor(m_project, ::getpid()) + e.target);
            keepPermissions(m_folder / e.target, staged);
            flushToDisk(staged);
        }
        record << (e.remove ? kRemoveWord : kReplaceWord) << e.target << "\n";
    }
    record << kRecordEnd << "\n";
    const std::string text = record.str();
    // Once this write lands, recovery replays the change instead of rolling it back; if it throws,
    // m_done stays false and the destructor discards the staged files.
    writeFileAtomic(commitRecordPath(m_project),
                    std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
    m_done = true; // from here on the change is made, now or at the next open
    recoverProjectFiles(m_project);
}

void ProjectCommit::discard() noexcept
{
    for (const Entry &e : m_entries) {
        std::error_code ec;
        fs::remove(m_folder / (stagedPrefixFor(m_project, ::getpid()) + e.target), ec);
        fs::remove(m_folder / (stagedPrefixFor(m_project, ::getpid()) + e.target + "-journal"),
                   ec);
    }
}

} // namespace atelion
