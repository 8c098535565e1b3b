/*
 * Reads and writes comma-separated text. csvLine quotes and joins one record, and readCsv strips a
 * leading byte order mark and then drives a CsvReader record by record; textCell and textFromCell
 * add and remove a mark on cells that a spreadsheet would take as formulas. CsvReader keeps one
 * cursor, a line count and a flag over a string_view, so the text must outlive it. next, quoted,
 * endOfLine and skipLine all advance that shared cursor. readCsv notes the line before each
 * record, so records and errors carry the line a record starts on, even when a quoted field spans
 * several lines.
 */
#include "exchange/csv.h"

namespace atelion {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool needsQuotes(const std::string &field)
{
    // Only these four characters force quoting; a leading or trailing space is written bare.
    return field.find_first_of(",\"\r\n") != std::string::npos;
}

// Reads records one by one; `pos` stays at the start of the next record.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // One record; false with `error` set when it is malformed (the rest of its line skipped).
    bool next(CsvRecord &fields, Message &error)
    {
        // The record starts as one empty field, so an empty line comes back as {""}, which readCsv
        // leaves out, and "a," gives two fields, the second one empty.
        fields.assign(1, std::string());
        while (!atEnd()) {
            const char c = m_text[m_pos];
            if (c == '\r' || c == '\n') {
                endOfLine();
                return true;
            }
            if (c == ',') {
                ++m_pos;
                fields.emplace_back();
            } else if (c == '"' && fields.back().empty() && !m_fieldStarted) {
                if (!quoted(fields.back(), error)) {
                    skipLine();
                    return false;
                }
                continue;
            } else if (c == '"') {
                error = {"不以引号开始的栏内有引号",
                         "a quote inside a field that does not start with one"};
                skipLine();
                return false;
            } else {
                fields.back() += c;
                ++m_pos;
                m_fieldStarted = true;
                continue;
            }
            // Reached only after a comma: the new field has not started yet.
            m_fieldStarted = false;
        }
        // Text that ends without a line break still yields its last record.
        return true;
    }

private:
    bool quoted(std::string &field, Message &error)
    {
        // Kept so that an unclosed field is reported at the line it opened on, not at the end of
        // the text.
        const int startLine = m_line;
        ++m_pos;
        for (;;) {
            if (atEnd()) {
                const std::string at = std::to_string(startLine);
                error = {"第 " + at + " 行开始的引号栏没有结束",
                         "a quoted field opened on line " + at + " is never closed"};
                return false;
            }
            const char c = m_text[m_pos++];
            // A line break inside quotes belongs to the field but still counts toward m_line, so
            // the next record's line stays right; a bare CR is kept without being counted.
            if (c == '\n') {
                ++m_line;
            }
            if (c != '"') {
                field += c;
                continue;
            }
            // A doubled quote is one literal quote: "a""b" reads as a"b.
            if (!atEnd() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
                continue;
            }
            break;
        }
        // After the closing quote only a comma, a line break or the end may follow; on failure
        // m_pos is left on the offending character, so skipLine drops the rest of that line.
        if (!atEnd() && m_text[m_pos] != ',' && m_text[m_pos] != '\r' && m_text[m_pos] != '\n') {
            error = {"栏的结束引号后还有文字", "text after the closing quote of a field"};
            return false;
        }
        m_fieldStarted = true;
        return true;
    }

    void endOfLine()
    {
        // CRLF counts as one line ending; a lone CR or a lone LF is one as well.
        if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') {
            ++m_pos;
        }
        ++m_pos;
        ++m_line;
        m_fieldStarted = false;
    }

    void skipLine()
    {
        while (!atEnd() && m_text[m_pos] != '\r' && m_text[m_pos] != '\n') {
            ++m_pos;
        }
        // endOfLine reads the character at m_pos, so it is called only when one is left.
        if (!atEnd()) {
            endOfLine();
        }
        m_fieldStarted = false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    bool m_fieldStarted = false;
};

} // namespace

std::string csvLine(const CsvRecord &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        if (!needsQuotes(fields[i])) {
            line += fields[i];
            continue;
        }
        // Example: say "hi" becomes "say ""hi""", with the outer quotes added here and after the
        // loop.
        line += '"';
        for (const char c : fields[i]) {
            line += c;
            if (c == '"') {
                line += '"';
            }
        }
        line += '"';
    }
    // Every record ends with CRLF; zero fields and one empty field both give a bare "\r\n".
    return line + "\r\n";
}

CsvTable readCsv(std::string_view text)
{
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    CsvTable table;
    CsvReader reader(text);
    while (!reader.atEnd()) {
        // Taken before next, which moves the count past the record's last line.
        const int line = reader.line();
        CsvRecord fields;
        Message error;
        if (!reader.next(fields, error)) {
            table.errors.push_back({line, error});
        } else if (!(fields.size() == 1 && fields[0].empty())) {
            table.records.push_back({line, std::move(fields)});
        }
    }
    return table;
}

namespace {

constexpr char kTextMark = '\'';
constexpr std::string_view kFormulaStarts = "=+-@";

bool startsAsFormula(std::string_view text)
{
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

// A cell whose mark must go when it is read back.
bool markedCell(std::string_view cell)
{
    // Only a mark before a formula character or before another mark is taken off: "'=A1" reads
    // back as "=A1", "'abc" stays as it is, and a lone "'" is too short to be marked.
    return cell.size() > 1 && cell.front() == kTextMark &&
           (startsAsFormula(cell.substr(1)) || cell[1] == kTextMark);
}

} // namespace

std::string textCell(std::string_view text)
{
    // Examples: "=A1" is written "'=A1", and "'=A1" is written "''=A1" and reads back as "'=A1";
    // "abc" and "'abc" pass unchanged.
    if (startsAsFormula(text) || markedCell(text)) {
        return kTextMark + std::string(text);
    }
    return std::string(text);
}

std::string textFromCell(std::string_view cell)
{
    return std::string(markedCell(cell) ? cell.substr(1) : cell);
}

} // namespace atelion
