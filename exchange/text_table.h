#pragma once

#include "macro/macro_table.h"
#include "model/page_store.h"

#include <optional>
#include <string>
#include <vector>

// Every text of a project in one table for translators: organ texts in both languages, the
// dynamic texts' state lists, page names, alarm texts and macro comments. Each text carries the
// width the panel gives it at its font beside the room its organ has.
namespace atelion {

inline constexpr const char *kAlarmsPage = "alarms";
inline constexpr const char *kMacroPage = "macro";

// Where one language of a text lives.
struct TextPlace
{
    enum class Kind { Store, State, MacroComment };
    Kind kind = Kind::Store;
    int record = 0; // Store, State: the record (0 settings, 1..240 pages)
    TextColumn column = col::OrganText1;
    int index = 0;            // entry of the column; the macro line (0-based)
    std::size_t capacity = 0; // bytes the text may take
    unsigned stateValue = 0;  // State: the value written after the text
    int slot = 0;             // State: the dynamic text's slot
    int list = 1;             // State: list one or two
};

struct TextEntry
{
    std::string page; // page number, kAlarmsPage or kMacroPage
    std::string slot; // organ slot, alarm or macro line number; empty for a page's own text
    std::string field;
    TextPlace one;
    std::optional<TextPlace> two;
    std::string oneGbk;
    std::string twoGbk;
    // Pixels the panel gives a text, for the organ texts: font index and the organ's width.
    std::optional<int> font;
    std::optional<int> room;

    std::string key() const { return page + "/" + slot + "/" + field; }
};

// The texts in table order: alarms, macro comments, then page by page the page name and the
// organs' texts in slot order. `macro` may be absent (no ".M").
std::vector<TextEntry> projectTexts(const PageStore &store, const MacroTable *macro);

// The table as UTF-8 CSV with its header row.
std::string textTableCsv(const std::vector<TextEntry> &entries);

// The header row's columns.
inline constexpr const char *kTextTableHeader[] = {
    "page", "slot", "field", "language one", "language two", "width one", "width two", "room"};

} // namespace atelion
