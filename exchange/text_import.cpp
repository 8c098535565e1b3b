/*
 * Turns a translated text table back into a plan of writes without touching the project.
 * planTextImport reads the CSV, checks the header row, and hands each later row to a Planner. The
 * Planner finds the row among the entries projectTexts produced, using their page/slot/field key.
 * Each language cell is converted to GBK and checked in turn: characters GBK lacks, the field's
 * byte capacity, the panel width (a warning only) and control bytes. A text equal to the current
 * one gives no write. The caller applies the writes through the two applyTextWrite overloads.
 */
#include "exchange/text_import.h"

#include "exchange/csv.h"
#include "organs/dynamic_text_states.h"
#include "organs/panel_fonts.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <map>

namespace atelion {
namespace {

// Rows with fewer columns are refused; the width and room columns the export adds after these are
// never read on import.
constexpr std::size_t kTextColumns = 5; // page, slot, field, language one, language two

// The GBK bytes of a UTF-8 text, or nothing when GBK cannot hold every character (or the text
// is not UTF-8).
std::optional<std::string> strictGbk(const std::string &utf8)
{
    // Acceptance rests on the round trip: the text is kept only when converting back gives exactly
    // the input bytes.
    std::string gbk = utf8ToGbk(utf8);
    if (gbkToUtf8(gbk) != utf8) {
        return std::nullopt;
    }
    return gbk;
}

// Builds an entry's location for messages in both languages, e.g. page 3, slot 7, field "text"
// gives "page 3, slot 7, text". Alarm and macro entries call their slot a number, and a page's own
// text (empty slot) names only the page and the field.
Message describe(const TextEntry &e)
{
    Message where{"画面 " + e.page, "page " + e.page};
    if (!e.slot.empty()) {
        const bool numbered = e.page == kAlarmsPage || e.page == kMacroPage;
        where.zh += (numbered ? ", 编号 " : ", 元件 ") + e.slot;
        where.en += (numbered ? ", number " : ", slot ") + e.slot;
    }
    return {where.zh + ", " + e.field, where.en + ", " + e.field};
}

// Joins two messages language by language, so each message is built with its Chinese and English
// side by side.
Message operator+(const Message &a, const Message &b)
{
    return {a.zh + b.zh, a.en + b.en};
}
// A message whose Chinese and English are the same text, used for punctuation.
Message same(const std::string &text)
{
    return {text, text};
}

// Holds the project texts by key and the rows already seen, and gathers errors, warnings and
// writes into one TextImport. row is called once per data row, then take hands the result over.
class Planner
{
public:
    // Keeps pointers into `texts`, so that vector must outlive the planner unchanged; with
    // duplicate keys emplace keeps the first entry.
    Planner(const PageStore &store, const std::vector<TextEntry> &texts) : m_store(store)
    {
        for (const TextEntry &e : texts) {
            m_entries.emplace(e.key(), &e);
        }
    }

    void row(const CsvRecordAt &r)
    {
        if (r.fields.size() < kTextColumns) {
            const std::string n = std::to_string(r.fields.size());
            const std::string least = std::to_string(kTextColumns);
            error(r.line, {"该行只有 " + n + " 栏, 至少需要 " + least + " 栏",
                           "the row has " + n + " columns, at least " + least + " are needed"});
            return;
        }
        // Built like TextEntry::key, e.g. cells 3, 7, text give "3/7/text"; a page name has an
        // empty slot and gives "3//name".
        const std::string key = r.fields[0] + "/" + r.fields[1] + "/" + r.fields[2];
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            const std::string what = "page \"" + r.fields[0] + "\", slot \"" + r.fields[1] +
                                     "\", field \"" + r.fields[2] + "\"";
            error(r.line, {"工程中没有文本 " + what, "no text " + what + " in the project"});
            return;
        }
        // The first line of each key is remembered; a later row with the same key is refused,
        // names that first line, and its cells are not checked.
        if (const auto [seen, fresh] = m_seen.emplace(key, r.line); !fresh) {
            const std::string first = std::to_string(seen->second);
            error(r.line, describe(*found->second) +
                              Message{" 重复出现 (第一次在第 " + first + " 行)",
                                      " is given again (first on line " + first + ")"});
            return;
        }
        const TextEntry &e = *found->second;
        // The two languages are checked independently, so one row can give an error for one
        // language and a write for the other.
        text(r.line, e, {"语言一", "language one"}, r.fields[3], &e.one, e.oneGbk);
        if (e.two) {
            text(r.line, e, {"语言二", "language two"}, r.fields[4], &*e.two, e.twoGbk);
        } else if (!r.fields[4].empty()) {
            error(r.line, describe(e) + Message{" 没有语言二", " has no second language"});
        }
    }

    // Public so planTextImport can report CSV and header errors into the same list as the row
    // errors.
    void error(int line, Message message) { m_result.errors.push_back({line, message}); }
    // Moves the result out; call it once, after the last row.
    TextImport take() { return std::move(m_result); }

private:
    // Checks one language of one row in order: GBK coding, byte capacity, panel width, unchanged
    // text, control characters. The first failing check adds its error and stops; the width check
    // only warns and goes on.
    void text(int line, const TextEntry &e, const Message &language, const std::string &cell,
              const TextPlace *place, const std::string &current)
    {
        const Message where = describe(e) + same(", ") + language + same(": ");
        const std::string utf8 = textFromCell(cell);
        const std::optional<std::string> gbk = strictGbk(utf8);
        if (!gbk) {
            error(line,
                  where + Message{"\"" + utf8 + "\" 含有面板代码页 (GBK) 没有的字符",
                                  "\"" + utf8 +
                                      "\" holds characters the panel's code page (GBK) has not"});
            return;
        }
        // Capacity counts GBK bytes, so a Chinese character takes two: e.g. five Chinese
        // characters need 10 bytes.
        if (gbk->size() > place->capacity) {
            const std::string bytes = std::to_string(gbk->size());
            const std::string room = std::to_string(place->capacity);
            error(line, where + Message{bytes + " 字节, 该栏只容 " + room + " 字节",
                                        bytes + " bytes, the field holds " + room});
            return;
        }
        // Only organ texts carry a font and room; alarms, page names and macro comments skip the
        // width check.
        if (e.font && e.room && panelTextWidth(*gbk, *e.font) > *e.room) {
            const std::string width = std::to_string(panelTextWidth(*gbk, *e.font));
            const std::string room = std::to_string(*e.room);
            m_result.warnings.push_back(
                {line, where + Message{width + " 像素宽, 元件只有 " + room + " 像素",
                                       width + " pixels wide, the organ has " + room}});
        }
        // An unchanged text gives no write, which keeps writes to changes only. This comes before
        // the control-character test, so a current text holding control bytes passes as it is.
        if (*gbk == current) {
            return;
        }
        // The panel shows no control character; NUL would even cut the text.
        if (std::any_of(gbk->begin(), gbk->end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            error(line, where + Message{"含有控制字符 (如换行、ESC、NUL)",
                                        "holds a control character (a line break, ESC, NUL, ...)"});
            return;
        }
        write(*place, *gbk);
    }

    void write(const TextPlace &place, const std::string &gbk)
    {
        // Store and macro-comment places take the GBK unchanged.
        if (place.kind != TextPlace::Kind::State) {
            m_result.writes.push_back({place, gbk});
            return;
        }
        // A state text is stored with its state value composed onto it, so the value read at
        // export goes back with the new text.
        m_result.writes.push_back({place, composeStateEntry(gbk, place.stateValue)});
        // The organ's own two texts are those of its first state (the preview shows them).
        const TextColumn own = place.list == 1 ? col::OrganText1 : col::OrganText2;
        // When this pool entry is state 1 of its list, the organ's own text in the matching column
        // gets the new text too, unless it already holds it.
        if (*PoolIndex(place.slot, place.list, 1) == place.index &&
            m_store.text(place.record, own, place.slot) != gbk) {
            m_result.writes.push_back(
                {{TextPlace::Kind::Store, place.record, own, place.slot, own.capacity}, gbk});
        }
    }

    const PageStore &m_store;
    std::map<std::string, const TextEntry *> m_entries;
    // Key to the table line where it first appeared, for the duplicate message.
    std::map<std::string, int> m_seen;
    TextImport m_result;
};

// True when the first five cells match the header names exactly; the later header columns may be
// absent or hold anything.
bool isHeader(const CsvRecord &fields)
{
    for (std::size_t i = 0; i < kTextColumns; ++i) {
        if (i >= fields.size() || fields[i] != kTextTableHeader[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

TextImport planTextImport(const PageStore &store, const std::vector<TextEntry> &texts,
                          std::string_view csv)
{
    // CSV syntax errors are reported with their lines, but the records that were read are still
    // checked.
    const CsvTable table = readCsv(csv);
    Planner planner(store, texts);
    for (const CsvError &e : table.errors) {
        planner.error(e.line, Message{"不是 CSV 行: ", "not a CSV row: "} + e.message);
    }
    if (table.records.empty() || !isHeader(table.records.front().fields)) {
        const std::string header = "page,slot,field,language one,language two";
        planner.error(
            table.records.empty() ? 1 : table.records.front().line,
            {"第一行必须是标题行 " + header, "the first row must be the header " + header});
        return planner.take();
    }
    // Record 0 is the header.
    for (std::size_t i = 1; i < table.records.size(); ++i) {
        planner.row(table.records[i]);
    }
    TextImport result = planner.take();
    // Errors from the CSV reader, the header and the rows are merged by line; stable_sort keeps
    // several errors of one line in the order found. Warnings stay in row order.
    std::stable_sort(result.errors.begin(), result.errors.end(),
                     [](const TextIssue &a, const TextIssue &b) { return a.line < b.line; });
    return result;
}

void applyTextWrite(PageStore &store, const TextWrite &write)
{
    // Macro comments are left to the other overload, so passing every write to both applies each
    // write once.
    if (write.place.kind != TextPlace::Kind::MacroComment) {
        store.setText(write.place.record, write.place.column, write.place.index, write.gbk);
    }
}

void applyTextWrite(MacroTable &macro, const TextWrite &write)
{
    if (write.place.kind == TextPlace::Kind::MacroComment) {
        // index is the 0-based macro line set when the entry was listed.
        macro[static_cast<std::size_t>(write.place.index)].comment = write.gbk;
    }
}

} // namespace atelion
