/*
 * Tests RecordDb, a wrapper over an SQLite database file. The fixture creates a fresh t.PIC with a
 * PData table before each test. The tests cover append and typed select, reading reals as
 * integers, edit and delete, all-or-nothing transactions, error reporting, compaction, and reading
 * after a writer was killed with its journal still hot. The constructor takes a path, a string
 * argument, and a read-only flag.
 */
#include "model/record_db.h"
#include "platform/file_io.h"
#include "tests/support/interrupted_write.h"

#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace atelion {
namespace {

class RecordDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/atelion-db-XXXXXX";
        m_dir = mkdtemp(tmpl);
        m_file = m_dir / "t.PIC";
        // The RecordDb returned by create is a temporary, so the file is closed again before any
        // test opens it.
        RecordDb::create(m_file,
                         "create table PData(ID INTEGER, PID INTEGER, FName TEXT, Pic BLOB)");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

TEST_F(RecordDbTest, RowsComeBackInStoredOrderWithTheirTypes)
{
    RecordDb db(m_file, "rvnqa.ws");
    // The IDs go in out of order, so reading them back as 5, 1, 3 shows rows keep insertion order
    // and are not sorted by ID.
    for (long long id : {5, 1, 3}) {
        db.append("PData", {{"ID", id},
                            {"PID", 1LL},
                            {"FName", std::string("p\xB2\xE8")},
                            {"Pic", Blob{1, 2, static_cast<std::uint8_t>(id)}}});
    }
    const auto rows = db.select("PData");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].integer("ID"), 5);
    EXPECT_EQ(rows[1].integer("id"), 1); // column names are case-insensitive
    EXPECT_EQ(rows[2].integer("ID"), 3);
    EXPECT_EQ(rows[0].text("FName"), "p\xB2\xE8"); // GBK bytes unchanged
    EXPECT_EQ(rows[2].blob("Pic"), (Blob{1, 2, 3}));
    EXPECT_THROW(rows[0].integer("Nope"), DbError);
    EXPECT_THROW(rows[0].integer("FName"), DbError);
}

TEST_F(RecordDbTest, RealValuesBeyondTheIntegerRangeReadAsTheNearestInteger)
{
    RecordDb db(m_file, "");
    db.execute("create table T(V)");
    // 9e999 overflows to infinity. The expectations clamp the values to the long long limits and
    // truncate -41.9 toward zero.
    db.execute("insert into T values (1e300), (-1e300), (9e999), (-41.9)");
    const auto rows = db.select("T");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].integer("V"), std::numeric_limits<long long>::max());
    EXPECT_EQ(rows[1].integer("V"), std::numeric_limits<long long>::min());
    EXPECT_EQ(rows[2].integer("V"), std::numeric_limits<long long>::max()); // infinity
    EXPECT_EQ(rows[3].integer("V"), -41);
}

// A process killed in the middle of a transaction, after part of it reached the file.
TEST_F(RecordDbTest, ReadOnlyOpenAfterAKilledWriteSeesTheLastCommittedRows)
{
    {
        RecordDb db(m_file, "");
        db.append("PData", {{"ID", 1LL}, {"Pic", Blob(3000, 1)}});
    }
    const pid_t child = fork();
    if (child == 0) {
        RecordDb db(m_file, "");
        // A one-page cache makes SQLite spill changed pages into the file before the commit.
        db.execute("pragma cache_size=1"); // changed pages reach the file before the commit
        db.execute("begin");
        for (long long id = 2; id < 50; ++id) {
            db.append("PData", {{"ID", id}, {"Pic", Blob(3000, 2)}});
        }
        db.execute("update PData set Pic=zeroblob(10) where ID=1");
        // _exit skips destructors, so the connection never rolls back or closes.
        _exit(0); // no commit, no close: the journal stays hot
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(m_file.string() + "-journal"));

    // The read-only open is expected to roll the hot journal back, showing the original 3000-byte
    // blob and removing the journal.
    const RecordDb db(m_file, "", /*readOnly=*/true);
    const auto rows = db.select("PData");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].blob("Pic"), Blob(3000, 1));
    EXPECT_FALSE(std::filesystem::exists(m_file.string() + "-journal"));
}

TEST_F(RecordDbTest, WhereEditAndDelete)
{
    RecordDb db(m_file, "");
    db.append("PData", {{"ID", 1LL}, {"PID", 1LL}});
    db.append("PData", {{"ID", 2LL}, {"PID", 2LL}});
    db.append("PData", {{"ID", 3LL}, {"PID", 1LL}});
    auto listed = db.select("PData", DbCondition{"PID", 1LL});
    ASSERT_EQ(listed.size(), 2u);
    // In stored order, listed[1] is the row with ID 3. It is edited through its rowid.
    db.edit("PData", listed[1].rowid, {{"FName", std::string("x")}});
    EXPECT_EQ(db.select("PData", DbCondition{"ID", 3LL})[0].text("FName"), "x");
    db.deleteWhereId("PData", 2);
    EXPECT_EQ(db.select("PData").size(), 2u);
    db.deleteAll("PData");
    EXPECT_TRUE(db.select("PData").empty());
}

TEST_F(RecordDbTest, TransactionIsAllOrNothing)
{
    RecordDb db(m_file, "");
    db.append("PData", {{"ID", 1LL}});
    // The lambda first deletes everything and then fails on an unknown table. The delete is
    // expected to be undone and the DbError passed on.
    EXPECT_THROW(db.transaction([&] {
        db.deleteAll("PData");
        db.append("NoSuchTable", {{"ID", 2LL}});
    }),
                 DbError);
    EXPECT_EQ(db.select("PData").size(), 1u);
}

TEST_F(RecordDbTest, OpenErrorsHaveAMessage)
{
    EXPECT_THROW(RecordDb(m_dir / "missing.PIC", ""), DbError);
    writeFileAtomic(m_dir / "junk.PIC", std::vector<std::uint8_t>(4096, 0x41));
    EXPECT_THROW(RecordDb(m_dir / "junk.PIC", ""), DbError);
    RecordDb db(m_file, "");
    EXPECT_THROW(db.select("Missing"), DbError);
    // A table name containing extra SQL is expected to throw DbError.
    EXPECT_THROW(db.select("PData; drop table PData"), DbError);
}

TEST_F(RecordDbTest, CompactionShrinksAndReplacesTheOriginal)
{
    {
        RecordDb db(m_file, "");
        for (int i = 0; i < 50; ++i) {
            db.append("PData", {{"ID", static_cast<long long>(i)}, {"Pic", Blob(20000, 7)}});
        }
        // Fifty 20000-byte blobs followed by deleteAll leave a large file with one small row, so
        // compaction has space to reclaim.
        db.deleteAll("PData");
        db.append("PData", {{"ID", 99LL}});
    }
    const auto before = std::filesystem::file_size(m_file);
    compactDatabase(m_file, "");
    EXPECT_LT(std::filesystem::file_size(m_file), before);
    // Compaction is expected to leave no t.$$$ file beside the database.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "t.$$$"));
    RecordDb db(m_file, "");
    ASSERT_EQ(db.select("PData").size(), 1u);
    EXPECT_EQ(db.select("PData")[0].integer("ID"), 99);
}

TEST_F(RecordDbTest, FailedCompactionLeavesTheOriginal)
{
    writeFileAtomic(m_dir / "junk.PIC", std::vector<std::uint8_t>(4096, 0x41));
    EXPECT_THROW(compactDatabase(m_dir / "junk.PIC", ""), DbError);
    // The failed compaction leaves the non-database file at its original 4096 bytes.
    EXPECT_EQ(readFile(m_dir / "junk.PIC").size(), 4096u);
}

// A writer killed mid-transaction leaves a hot journal; readers must see the last committed
// rows instead of failing until the next write.
TEST_F(RecordDbTest, readAfterAKilledWriteRollsItBack)
{
    RecordDb(m_file, "").append("PData", {{"ID", 7LL}});
    // The support helper leaves PData's file with a hot journal from a killed writer.
    test::killWriterMidTransaction(m_file, "PData");

    RecordDb reader(m_file, "", /*readOnly=*/true);
    const auto rows = reader.select("PData");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer("ID"), 7);
    EXPECT_FALSE(reader.hasTable("interrupted"));
    // Even after rolling the journal back, the read-only connection still refuses writes.
    EXPECT_THROW(reader.append("PData", {{"ID", 8LL}}), DbError); // still only a reader
}

} // namespace
} // namespace atelion
