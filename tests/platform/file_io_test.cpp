#include "platform/file_io.h"
#include "tests/support/fifo.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace atelion {
namespace {

class FileIoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place; the name is copied into m_dir before the local
        // array goes out of scope.
        char tmpl[] = "/tmp/atelion-io-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        // Restores full owner permissions on the directory before removing it, so removal is not
        // blocked by its mode.
        chmod(m_dir.c_str(), 0700);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(FileIoTest, AtomicWriteReplacesAndLeavesNoTemporary)
{
    const auto file = m_dir / "a.bin";
    writeFileAtomic(file, std::vector<std::uint8_t>{1, 2, 3});
    writeFileAtomic(file, std::vector<std::uint8_t>{4, 5});
    EXPECT_EQ(readFile(file), (std::vector<std::uint8_t>{4, 5}));
    // A single directory entry means the replacement left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

// A save used to come back as 0644 whatever the file's mode was, and replaced a file marked
// read-only.
TEST_F(FileIoTest, atomicWriteKeepsPermissionsAndLeavesAReadOnlyFileAlone)
{
    struct Case
    {
        const char *name;
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {
        {"private", 0600, true},
        {"group may write", 0664, true},
        {"read-only for everyone", 0444, false},
        {"read-only for the owner", 0400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = m_dir / c.name;
        writeFileAtomic(file, std::vector<std::uint8_t>{1});
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.replaced) {
            writeFileAtomic(file, std::vector<std::uint8_t>{2});
        } else {
            EXPECT_THROW(writeFileAtomic(file, std::vector<std::uint8_t>{2}), ReadOnlyFileError);
        }
        struct stat st = {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        // Only the permission bits are compared; a refused read-only file must keep both its mode
        // and its old byte 1.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(readFile(file), std::vector<std::uint8_t>{std::uint8_t(c.replaced ? 2 : 1)});
    }
}

TEST_F(FileIoTest, WriteRemovesTemporariesThatAKilledWriterLeft)
{
    // The child exits at once; after waitpid its pid names a process that has ended.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    const auto file = m_dir / "a.bin";
    // Temporary named with the ended process's pid, which the next write of a.bin must remove.
    const std::string dead = "a.bin.tmp" + std::to_string(gone) + "-42";
    // Temporary named with this process's pid, which must survive because its writer is alive.
    const std::string live = "a.bin.tmp" + std::to_string(getpid()) + "-7";
    // A name without a pid, one without the "-n" suffix, and a dead writer's temporary of another
    // file must all be left alone.
    const std::vector<std::string> unrelated = {"a.bin.tmpx", "a.bin.tmp12",
                                                "b.bin.tmp" + std::to_string(gone) + "-1"};
    for (const std::string &name : unrelated) {
        writeFileAtomic(m_dir / name, std::vector<std::uint8_t>{9});
    }
    writeFileAtomic(m_dir / dead, std::vector<std::uint8_t>{9});
    writeFileAtomic(m_dir / live, std::vector<std::uint8_t>{9});

    writeFileAtomic(file, std::vector<std::uint8_t>{1});
    EXPECT_FALSE(std::filesystem::exists(m_dir / dead));
    EXPECT_TRUE(std::filesystem::exists(m_dir / live));
    for (const std::string &name : unrelated) {
        EXPECT_TRUE(std::filesystem::exists(m_dir / name)) << name;
    }
}

TEST_F(FileIoTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    const auto file = m_dir / "a.bin";
    writeFileAtomic(file, std::vector<std::uint8_t>{1, 2, 3});
    {
        // Caps file size at 100 bytes for this block only, so writing 1000 bytes fails partway.
        test::FileSizeLimit diskFull(100);
        EXPECT_THROW(writeFileAtomic(file, std::vector<std::uint8_t>(1000, 9)), FileError);
    }
    EXPECT_EQ(readFile(file), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(FileIoTest, WriteIntoMissingFolderFails)
{
    EXPECT_THROW(writeFileAtomic(m_dir / "no" / "a.bin", std::vector<std::uint8_t>{1}), FileError);
}

TEST_F(FileIoTest, ReadRefusesOversizedAndMissingFiles)
{
    const auto file = m_dir / "big.bin";
    writeFileAtomic(file, std::vector<std::uint8_t>(100, 0));
    // A limit of 99 is below the file's 100 bytes; a missing file and a directory are refused as
    // well.
    EXPECT_THROW(readFile(file, 99), FileError);
    EXPECT_THROW(readFile(m_dir / "missing"), FileError);
    EXPECT_THROW(readFile(m_dir), FileError);
}

TEST_F(FileIoTest, atomicWriteGoesThroughLinksAndNeverReplacesANode)
{
    std::filesystem::create_directory(m_dir / "real");
    // A relative link resolves from its own folder to real/a.bin, which does not exist yet;
    // writing through the chain creates the target and both links stay links.
    std::filesystem::create_symlink("real/a.bin", m_dir / "link");    // dangling, relative
    std::filesystem::create_symlink(m_dir / "link", m_dir / "chain"); // a link to the link
    writeFileAtomic(m_dir / "chain", std::vector<std::uint8_t>{7});
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "chain"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link"));
    EXPECT_EQ(readFile(m_dir / "real/a.bin"), (std::vector<std::uint8_t>{7}));

    test::makeFifo(m_dir / "pipe");
    std::filesystem::create_symlink("pipe", m_dir / "to-pipe");
    // A FIFO, a link to it, and a directory are all refused and left as they were.
    for (const char *name : {"pipe", "to-pipe", "real"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(writeFileAtomic(m_dir / name, std::vector<std::uint8_t>{1}), FileError);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(m_dir / "pipe"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "real"));
}

TEST_F(FileIoTest, readRefusesAFifoWithoutWaitingForAWriter)
{
    const auto fifo = m_dir / "pipe.QV3";
    test::makeFifo(fifo);
    std::filesystem::create_symlink(fifo, m_dir / "link.QV3");
    for (const auto &name : {fifo, m_dir / "link.QV3"}) {
        SCOPED_TRACE(name);
        // Opening a FIFO with no writer could block, so the read must fail without waiting.
        test::expectReturnsWithoutBlocking(fifo, [&] {
            try {
                readFile(name);
                ADD_FAILURE() << "a FIFO was read";
            } catch (const FileError &e) {
                // The error must name the cause, not merely be a FileError.
                EXPECT_NE(std::string(e.what()).find("is not a regular file"), std::string::npos)
                    << e.what();
            }
        });
    }
    // requireRegularFile accepts only an existing regular file.
    EXPECT_THROW(requireRegularFile(fifo), FileError);
    EXPECT_THROW(requireRegularFile(m_dir), FileError);
    EXPECT_THROW(requireRegularFile(m_dir / "missing"), FileError);
    writeFileAtomic(m_dir / "plain", std::vector<std::uint8_t>{1});
    EXPECT_NO_THROW(requireRegularFile(m_dir / "plain"));
}

} // namespace
} // namespace atelion

namespace atelion {
namespace {

// Two names of one serial device ran two download sessions on one line: a link to a device node
// must compare equal to the node, as a link to a file does.
TEST_F(FileIoTest, sameFileSeesTwoNamesOfOneDeviceNode)
{
    const std::filesystem::path file = m_dir / "file";
    writeFileAtomic(file, std::vector<std::uint8_t>{1});
    std::filesystem::create_symlink("/dev/null", m_dir / "null-link");
    std::filesystem::create_symlink(file, m_dir / "file-link");
    // A link to /dev/null must match the node itself, as a link to a regular file matches its
    // target.
    EXPECT_TRUE(sameFile("/dev/null", m_dir / "null-link"));
    EXPECT_TRUE(sameFile(file, m_dir / "file-link"));
    // Two different device nodes differ, and a missing path gives false rather than throwing.
    EXPECT_FALSE(sameFile("/dev/null", "/dev/zero"));
    EXPECT_FALSE(sameFile(file, m_dir / "missing"));
}

} // namespace
} // namespace atelion
