// A change of several project files: what the next open makes of every state a killed command
// can leave, and what a committed or dropped change leaves on disk.
#include "model/project_commit.h"
#include "platform/file_io.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;

// Copies the string's bytes unchanged.
std::vector<std::uint8_t> bytesOf(const std::string &s)
{
    return {s.begin(), s.end()};
}

// Reads a whole file as text so that contents can be compared with string literals.
std::string textOf(const fs::path &file)
{
    const std::vector<std::uint8_t> b = readFile(file);
    return {b.begin(), b.end()};
}

// The id of a process that has ended, as a killed command's is.
long goneProcess()
{
    // The child exits at once and is reaped, so its id names no running process, and recovery
    // treats its records as left by a dead command.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Only names, and only one level deep, so leftover staged or record files show up as extra names.
std::set<std::string> filesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

class ProjectCommitTest : public ::testing::Test
{
protected:
    // Each test, and each case of the recovery test through its second call, starts from the same
    // three old files.
    void SetUp() override
    {
        writeFileAtomic(m_project, bytesOf("old project"));
        writeFileAtomic(m_dir / "p.M", bytesOf("old macro"));
        writeFileAtomic(m_dir / "p.PIC", bytesOf("old pictures"));
    }
    // A file staged by the process `pid`.
    void stage(long pid, const std::string &target, const std::string &content)
    {
        // Staged names are stagedPrefix(project), then the pid, '-' and the target's file name, in
        // the project's folder.
        writeFileAtomic(m_dir / (stagedPrefix(m_project) + std::to_string(pid) + "-" + target),
                        bytesOf(content));
    }
    void record(const std::string &text)
    {
        writeFileAtomic(commitRecordPath(m_project), bytesOf(text));
    }
    // Matches the full record below: both files replaced and p.PIC removed.
    bool isNew() const
    {
        return textOf(m_project) == "new project" && textOf(m_dir / "p.M") == "new macro" &&
               !fs::exists(m_dir / "p.PIC");
    }
    bool isOld() const
    {
        return textOf(m_project) == "old project" && textOf(m_dir / "p.M") == "old macro" &&
               textOf(m_dir / "p.PIC") == "old pictures";
    }

    ScratchDir m_dir;
    fs::path m_project = m_dir / "p.QV3";
};

TEST_F(ProjectCommitTest, theNextOpenFinishesADecidedChangeAndRollsBackAnUndecidedOne)
{
    const long pid = goneProcess();
    // A record is a header line, a pid line, one line for each change and an end line; only a
    // record that has its end line counts as a decided change.
    const std::string full = "atelion project commit\npid " + std::to_string(pid) +
                             "\nreplace p.QV3\nreplace p.M\nremove p.PIC\nend\n";
    struct Case
    {
        const char *name;
        bool stageProject, stageMacro; // staged files still there
        bool macroAlreadyRenamed;      // the replay had begun
        std::string record;            // empty: none written
        bool becomesNew;
    };
    // With no record the change is rolled back; with a full record it is finished however far the
    // renames had got; a record without its end line, or one that is not a record at all, is
    // rolled back.
    const Case cases[] = {
        {"killed while staging", true, false, false, "", false},
        {"killed before the record", true, true, false, "", false},
        {"record written, nothing renamed", true, true, false, full, true},
        {"killed halfway through the renames", true, false, true, full, true},
        {"everything renamed, record left", false, false, true, full, true},
        {"record without its end line", true, true, false,
         "atelion project commit\npid " + std::to_string(pid) + "\nreplace p.QV3\n", false},
        {"record that is not one", true, true, false, "garbage", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the old contents; staged files from the previous case must already be gone,
        // which the file set check confirms.
        SetUp();
        if (c.stageProject) {
            stage(pid, "p.QV3", "new project");
        }
        if (c.stageMacro) {
            stage(pid, "p.M", "new macro");
        }
        // Simulates a replay that had already renamed p.M, and, when the project is no longer
        // staged, had also done the project and the removal.
        if (c.macroAlreadyRenamed) {
            writeFileAtomic(m_dir / "p.M", bytesOf("new macro"));
            if (!c.stageProject) {
                writeFileAtomic(m_project, bytesOf("new project"));
                fs::remove(m_dir / "p.PIC");
            }
        }
        if (!c.record.empty()) {
            record(c.record);
        }
        recoverProjectFiles(m_project);
        if (c.becomesNew) {
            EXPECT_TRUE(isNew());
            // Neither staged files nor the record may remain after recovery.
            EXPECT_EQ(filesIn(m_dir.path()), (std::set<std::string>{"p.QV3", "p.M", "runtime"}));
        } else {
            EXPECT_TRUE(isOld());
            EXPECT_EQ(filesIn(m_dir.path()),
                      (std::set<std::string>{"p.QV3", "p.M", "p.PIC", "runtime"}));
        }
    }
}

TEST_F(ProjectCommitTest, aChangeOfARunningProcessIsLeftAlone)
{
    // The parent is alive and is not this process, so the change counts as one still in progress.
    const long self = ::getppid(); // alive, and not this process
    stage(self, "p.QV3", "new project");
    record("atelion project commit\npid " + std::to_string(self) + "\nreplace p.QV3\nend\n");
    recoverProjectFiles(m_project);
    EXPECT_TRUE(isOld());
    // The record and the staged file stay for their owner to finish.
    EXPECT_TRUE(fs::exists(commitRecordPath(m_project)));
    EXPECT_TRUE(fs::exists(m_dir / (stagedPrefix(m_project) + std::to_string(self) + "-p.QV3")));
}

TEST_F(ProjectCommitTest, aCommitReplacesAndRemovesTogetherAndLeavesNothingElse)
{
    ProjectCommit commit(m_project);
    commit.write(m_project, bytesOf("new project"));
    commit.write(m_dir / "p.M", bytesOf("new macro"));
    commit.remove(m_dir / "p.PIC");
    // write and remove only stage the change; the targets are touched by commit().
    EXPECT_TRUE(isOld()) << "nothing changes before the commit";
    commit.commit();
    EXPECT_TRUE(isNew());
    // After the commit no staged files and no record are left.
    EXPECT_EQ(filesIn(m_dir.path()), (std::set<std::string>{"p.QV3", "p.M", "runtime"}));
}

TEST_F(ProjectCommitTest, aDroppedChangeLeavesTheOldFilesAndNoStagedOnes)
{
    {
        // Leaving the scope without commit() drops the change and deletes what it had staged.
        ProjectCommit commit(m_project);
        commit.write(m_project, bytesOf("new project"));
        commit.remove(m_dir / "p.PIC");
    }
    EXPECT_TRUE(isOld());
    EXPECT_EQ(filesIn(m_dir.path()),
              (std::set<std::string>{"p.QV3", "p.M", "p.PIC", "runtime"}));
}

TEST_F(ProjectCommitTest, refusals)
{
    fs::create_directory(m_dir / "other");
    ProjectCommit commit(m_project);
    // Only files in the project's own folder may take part in the change.
    EXPECT_THROW(commit.write(m_dir / "other" / "p.M", bytesOf("x")), FileError);
    commit.write(m_dir / "p.M", bytesOf("x"));
    EXPECT_THROW(commit.write(m_dir / "p.M", bytesOf("y")), FileError) << "the same file twice";
    // A newline in a name is refused, since the record holds one change per line.
    EXPECT_THROW(commit.write(m_dir / "a\nb", bytesOf("y")), FileError);
}

TEST_F(ProjectCommitTest, aReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsNotReplaced)
{
    // Mode 0640 on the macro file.
    fs::permissions(m_dir / "p.M", fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read);
    ProjectCommit commit(m_project);
    commit.write(m_dir / "p.M", bytesOf("new macro"));
    commit.commit();
    // The replacement gets the old file's permissions.
    EXPECT_EQ(fs::status(m_dir / "p.M").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Read-only for everyone; write refuses when staging, and the old content stays.
    fs::permissions(m_project, fs::perms::owner_read | fs::perms::group_read |
                                   fs::perms::others_read);
    ProjectCommit refused(m_project);
    EXPECT_THROW(refused.write(m_project, bytesOf("new project")), FileError);
    EXPECT_EQ(textOf(m_project), "old project");
}

} // namespace
} // namespace atelion::test
