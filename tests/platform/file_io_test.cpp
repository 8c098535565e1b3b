#include "platform/file_io.h"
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
        char tmpl[] = "/tmp/atelion-io-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    void TearDown() override
    {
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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(FileIoTest, WriteRemovesTemporariesThatAKilledWriterLeft)
{
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    const auto file = m_dir / "a.bin";
    const std::string dead = "a.bin.tmp" + std::to_string(gone) + "-42";
    const std::string live = "a.bin.tmp" + std::to_string(getpid()) + "-7";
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
    EXPECT_THROW(readFile(file, 99), FileError);
    EXPECT_THROW(readFile(m_dir / "missing"), FileError);
    EXPECT_THROW(readFile(m_dir), FileError);
}

} // namespace
} // namespace atelion
