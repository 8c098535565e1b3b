/*
 * Exercises ensurePrivateDir and TempDir in a fresh folder per test. The result must be a
 * directory with mode 0700 that is owned by the running user, and a loose folder of one's own must
 * be tightened and emptied. A file, a symlink or a folder owned by someone else must be refused
 * with TempDirError. SetUp creates m_root for each case, and TearDown deletes it with all its
 * contents.
 */
#include "platform/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atelion {
namespace {

class TempDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/atelion-td-XXXXXX";
        // mkdtemp replaces the six X's in tmpl in place, so each test gets its own path.
        m_root = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    std::filesystem::path m_root;
};

TEST_F(TempDirTest, CreatesPrivateFolder)
{
    const auto dir = ensurePrivateDir(m_root / "atelion");
    struct stat st
    {
    };
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(TempDirTest, TightensLooseModeOfOwnFolder)
{
    const auto dir = m_root / "loose";
    ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, so only chmod makes the folder fully open.
    chmod(dir.c_str(), 0777);
    ensurePrivateDir(dir);
    struct stat st
    {
    };
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Others could write into the folder while it was open to them: what they left there must not
// be taken as the program's own.
TEST_F(TempDirTest, looseFolderIsEmptiedBeforeUse)
{
    const auto dir = m_root / "loose";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    chmod(dir.c_str(), 0777);
    std::FILE *f = std::fopen((dir / "MacroDat.M").c_str(), "w");
    std::fclose(f);
    std::filesystem::create_directories(dir / "sub" / "deeper");
    const auto outside = m_root / "outside";
    std::filesystem::create_directory(outside);
    f = std::fopen((outside / "keep").c_str(), "w");
    std::fclose(f);
    std::filesystem::create_directory_symlink(outside, dir / "QVicData.pdb");

    ensurePrivateDir(dir);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep")); // a link is removed, not followed

    // A private folder keeps its files.
    f = std::fopen((dir / "G1.Temp").c_str(), "w");
    std::fclose(f);
    ensurePrivateDir(dir);
    EXPECT_TRUE(std::filesystem::exists(dir / "G1.Temp"));
}

TEST_F(TempDirTest, RefusesAFileOrSymlinkInItsPlace)
{
    const auto file = m_root / "file";
    std::FILE *f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    EXPECT_THROW(ensurePrivateDir(file), TempDirError);
    // A symlink is refused even though it points at an existing directory.
    std::filesystem::create_symlink("/tmp", m_root / "link");
    EXPECT_THROW(ensurePrivateDir(m_root / "link"), TempDirError);
}

TEST_F(TempDirTest, RefusesFolderOfAnotherUser)
{
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to give a folder to another user";
    }
    const auto dir = m_root / "other";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    EXPECT_THROW(ensurePrivateDir(dir), TempDirError);
}

TEST_F(TempDirTest, UsesRuntimeDirWhenSet)
{
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    // The old value is copied before setenv overwrites it, and EXPECT_EQ does not return on
    // failure, so the restore below always runs.
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    EXPECT_EQ(TempDir(), m_root / "atelion");
    if (old) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
} // namespace atelion
