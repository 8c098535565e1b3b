// Reading and writing the comma-separated tables of the text export.
#include "exchange/csv.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(Csv, readsQuotedFieldsAndLineEndings)
{
    // Each case pairs raw CSV text with the records it must produce, field by field.
    struct Case
    {
        const char *name;
        std::string text;
        std::vector<CsvRecord> records;
    };
    const Case cases[] = {
        {"plain", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"bare line feeds, no final break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"comma inside quotes", "\"a,b\",c\r\n", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
        {"line break inside quotes",
         "\"one\r\ntwo\",x\r\ny,z\r\n",
         {{"one\r\ntwo", "x"}, {"y", "z"}}},
        {"empty fields", ",,\r\n", {{"", "", ""}}},
        {"empty lines left out", "a\r\n\r\nb\r\n", {{"a"}, {"b"}}},
        {"byte order mark skipped", "\xEF\xBB\xBFpage,x\r\n", {{"page", "x"}}},
        {"UTF-8 kept", "茶,\"绿,茶\"\r\n", {{"茶", "绿,茶"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = readCsv(c.text);
        EXPECT_TRUE(table.errors.empty());
        // The record count is asserted first so the loop below never indexes past either vector.
        ASSERT_EQ(table.records.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(table.records[i].fields, c.records[i]);
        }
    }
}

TEST(Csv, malformedRecordsAreReportedWithTheirLineAndReadingGoesOn)
{
    struct Case
    {
        const char *name;
        std::string text;
        int errorLine;
        std::size_t goodRecords;
    };
    // Each case holds one bad record; errorLine is its 1-based line and goodRecords counts the
    // records still read. In the unclosed quote case the quote swallows the rest of the text, so
    // only "a" survives and "b" is not read as a record.
    const Case cases[] = {
        {"quote inside an unquoted field", "a,b\r\nx\"y,z\r\nc,d\r\n", 2, 2},
        {"text after the closing quote", "\"a\"b,c\r\nd\r\n", 1, 1},
        {"quote never closed", "a\r\n\"open,\r\nb\r\n", 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable table = readCsv(c.text);
        ASSERT_EQ(table.errors.size(), 1u);
        EXPECT_EQ(table.errors[0].line, c.errorLine);
        EXPECT_EQ(table.records.size(), c.goodRecords);
    }
}

TEST(Csv, writtenLinesReadBackAsTheyWere)
{
    const CsvRecord record{"plain", "with, comma", "with \"quotes\"", "two\nlines", "", "中文"};
    // Only fields holding a comma, quote or line break are quoted, inner quotes are doubled, empty
    // fields stay bare, and each line ends with CRLF.
    const std::string line = csvLine(record);
    EXPECT_EQ(line, "plain,\"with, comma\",\"with \"\"quotes\"\"\",\"two\nlines\",,中文\r\n");
    const CsvTable table = readCsv(line + line);
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[0].fields, record);
    EXPECT_EQ(table.records[1].line, 3); // the quoted line break counts
}

} // namespace
} // namespace atelion
