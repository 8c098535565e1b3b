/*
 * Checks how a MacroTable is kept in the project's .M record database. When the database is
 * missing, loadMacroTable first creates it from a template. saveMacroTable writes rows up to the
 * last used line, and a failed save is checked to leave the stored rows as they were. Loading
 * limits how many rows are read and how long a comment may be, and refuses values that do not fit
 * 16 bits. The fixture derives the database path from the project with macroDbPathFor, and openDb
 * opens it with the macro password for direct row access.
 */
#include "macro/macro_table.h"
#include "model/record_db.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

class MacroTableTest : public ::testing::Test
{
protected:
    std::filesystem::path project() const { return m_dir / "tea.QV3"; }
    RecordDb openDb() const { return RecordDb(macroDbPathFor(project()), kMacroDbPassword); }

    test::ScratchDir m_dir;
};

// Builds an ADD line with register operands A1 and A2, while A3 keeps the default constant type.
MacroLine addLine(std::uint16_t a1, std::uint16_t a2, std::uint16_t a3)
{
    MacroLine l;
    l.code = 1;
    l.a1t = 1;
    l.a1v = a1;
    l.a2t = 1;
    l.a2v = a2;
    l.a3v = a3;
    return l;
}

TEST_F(MacroTableTest, MissingDatabaseIsCopiedFromTheTemplateAndLoadsEmpty)
{
    const MacroLoadResult loaded = loadMacroTable(project());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "tea.M"));
    // The template is expected under the scratch directory's runtime folder, beside the new tea.M.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "runtime/atelion/MacroDat.M"));
    EXPECT_FALSE(loaded.truncated);
    EXPECT_EQ(lastUsedLine(loaded.table), -1);
}

TEST_F(MacroTableTest, SaveKeepsEmptyLinesBeforeTheLastUsedOne)
{
    MacroTable table;
    table[0] = addLine(10, 11, 5);
    table[3].code = 34;
    table[3].comment = "\xB2\xE8 tea"; // GBK comment bytes
    saveMacroTable(project(), table);

    EXPECT_EQ(openDb().select(kMacroTable).size(), 4u); // lines 1..4, two of them empty
    const MacroLoadResult loaded = loadMacroTable(project());
    EXPECT_EQ(loaded.table, table);
    EXPECT_EQ(lastUsedLine(loaded.table), 3);
}

TEST_F(MacroTableTest, FailedSaveKeepsTheStoredProgram)
{
    MacroTable table;
    table[0] = addLine(1, 2, 3);
    saveMacroTable(project(), table);
    // A trigger that refuses the third new row stands for a disk error half-way through.
    openDb().execute("create trigger refuse before insert on Mac when (select count(*) from Mac) "
                     ">= 2 begin select raise(abort, 'disk full'); end");
    MacroTable bigger;
    for (int i = 0; i < 5; ++i) {
        bigger[static_cast<std::size_t>(i)] = addLine(static_cast<std::uint16_t>(i), 0, 0);
    }
    // The save throws DbError at the refused insert, and the program stored before stays intact.
    EXPECT_THROW(saveMacroTable(project(), bigger), DbError);
    EXPECT_EQ(loadMacroTable(project()).table, table);
}

TEST_F(MacroTableTest, LoadIsBoundedAndRefusesValuesThatDoNotFit)
{
    struct Case
    {
        const char *name;
        int rows;
        long long a1v;
        std::string comment;
        bool throws;
        bool truncated;
        std::size_t commentLength;
        std::uint16_t loadedA1v;
    };
    // Forty-nine single bytes are followed by a two-byte character and "yy", 53 bytes in all.
    // Cutting at 50 would split the two-byte character, so the loaded comment stops at 49 bytes.
    const std::string longGbk = std::string(49, 'x') + "\xB2\xE8" + "yy"; // 53 bytes
    // When more than 100 rows are stored, only the first 100 load and truncated is set. A1v must
    // fit either unsigned 16 bits or signed 16 bits; values outside both ranges throw.
    const Case cases[] = {
        {"hundred rows", 100, 1, "ok", false, false, 2, 1},
        {"more than a hundred rows", 130, 1, "ok", false, true, 2, 1},
        {"comment cut before a split character", 1, 1, longGbk, false, false, 49, 1},
        {"highest unsigned value", 1, 65535, "", false, false, 0, 65535},
        {"value above 16 bits", 1, 65536, "", true, false, 0, 0},
        {"lowest signed value", 1, -32768, "", false, false, 0, 0x8000},
        {"below the signed range", 1, -32769, "", true, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the database and loading again gives each case a fresh copy of the template
        // with no rows.
        std::filesystem::remove(macroDbPathFor(project()));
        loadMacroTable(project());
        {
            RecordDb db = openDb();
            for (int i = 0; i < c.rows; ++i) {
                db.append(kMacroTable, {{"OPt", 11LL},
                                        {"BIT", 0LL},
                                        {"A1t", 1LL},
                                        {"A1v", c.a1v},
                                        {"A2t", 0LL},
                                        {"A2v", 0LL},
                                        {"A3t", 0LL},
                                        {"A3v", 0LL},
                                        {"Comment", c.comment}});
            }
        }
        if (c.throws) {
            EXPECT_THROW(loadMacroTable(project()), DbError);
            continue;
        }
        const MacroLoadResult loaded = loadMacroTable(project());
        EXPECT_EQ(loaded.truncated, c.truncated);
        EXPECT_EQ(lastUsedLine(loaded.table), std::min(c.rows, kMacroLineCount) - 1);
        EXPECT_EQ(loaded.table[0].comment.size(), c.commentLength);
        EXPECT_EQ(loaded.table[0].a1v, c.loadedA1v);
    }
}

TEST_F(MacroTableTest, DatabaseWithoutTheMacTableIsAnError)
{
    // A database without the Mac table is refused with DbError rather than loaded as empty.
    RecordDb::create(macroDbPathFor(project()), "create table Other(x INTEGER)");
    EXPECT_THROW(loadMacroTable(project()), DbError);
}

} // namespace
} // namespace atelion
