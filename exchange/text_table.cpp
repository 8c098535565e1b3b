/*
 * Gathers every translatable text of a project into TextEntry rows and writes them out as the
 * translators' CSV. projectTexts covers the alarm texts first, then the macro comments when a
 * macro table is given. It then takes each used page: its name, then the texts of each occupied
 * slot. Organ texts come from the organ type's text fields, paired by their " one"/" two" names,
 * or from the pool states of a dynamic text with state lists. Each entry records where each
 * language lives and its current GBK, so planTextImport can match rows back by key and compare.
 */
#include "exchange/text_table.h"

#include "exchange/csv.h"
#include "model/settings_record.h"
#include "organs/dynamic_text_states.h"
#include "organs/organ_catalogue.h"
#include "organs/panel_fonts.h"
#include "platform/text_codec.h"

#include <algorithm>

namespace atelion {
namespace {

// Field names ending so are paired: "caption one" and "caption two" become one entry named
// "caption".
constexpr std::string_view kOneSuffix = " one";
constexpr std::string_view kTwoSuffix = " two";

// A place in the page store; its capacity comes from the column itself.
TextPlace storePlace(int record, TextColumn column, int index)
{
    return {TextPlace::Kind::Store, record, column, index, column.capacity, 0};
}

// The font the panel shows an organ's texts in.
int fontOf(const PageStore &store, int page, int slot, const OrganTypeRow &row)
{
    // Lamps pick their font by height: at least kLampLargeFontMinHeight gives font 1, less gives
    // font 0. Other organs keep the font in their format word.
    if (row.dialog == DialogFamily::Lamp) {
        return store.get(page, col::OrganHeight, slot) >= kLampLargeFontMinHeight ? 1 : 0;
    }
    return OrganFormat::decode(store.get(page, col::OrganFormat, slot)).font;
}

void addStates(std::vector<TextEntry> &out, const PageStore &store, int page, int slot,
               const TextEntry &base)
{
    // The operand gives the state count, held between 1 and the slot's pool list size: an operand
    // of 0 still gives one state, and an operand of 20 with a list size of 8 gives 8.
    const int count =
        std::clamp<int>(store.get(page, col::OrganOperand, slot), 1, poolListSize(slot));
    for (int i = 1; i <= count; ++i) {
        TextEntry e = base;
        e.field = "state " + std::to_string(i);
        std::string *texts[] = {&e.oneGbk, &e.twoGbk};
        for (int list = 1; list <= 2; ++list) {
            // Each state has one pool entry in each of the two lists.
            const int index = *PoolIndex(slot, list, i);
            std::string_view text = store.text(page, col::OrganTextPool, index);
            // The value defaults to the state's position from 0 unless takeHexSuffix reads one
            // from the pool text. It goes into the place so the import can compose it back after a
            // new text.
            unsigned value = static_cast<unsigned>(i - 1);
            takeHexSuffix(text, value);
            *texts[list - 1] = std::string(text);
            const TextPlace place{TextPlace::Kind::State,
                                  page,
                                  col::OrganTextPool,
                                  index,
                                  kStateTextBytes,
                                  value,
                                  slot,
                                  list};
            (list == 1 ? e.one : e.two.emplace()) = place;
        }
        out.push_back(std::move(e));
    }
}

void addOrganTexts(std::vector<TextEntry> &out, const PageStore &store, int page, int slot)
{
    const OrganTypeRow &row = organRow(store.organType(page, slot));
    TextEntry base;
    base.page = std::to_string(page);
    base.slot = std::to_string(slot);
    base.font = fontOf(store, page, slot, row);
    base.room = store.get(page, col::OrganWidth, slot);
    // A dynamic text with state lists: its states are its texts (its own two texts follow state 1).
    if (row.dialog == DialogFamily::DynamicText && poolListSize(slot) > 0) {
        addStates(out, store, page, slot, base);
        return;
    }
    for (const OrganField &f : row.fields) {
        const std::string_view name = f.name;
        // A " two" field is listed only as part of its " one" partner's entry.
        if (f.form != FieldForm::Text || name.ends_with(kTwoSuffix)) {
            continue;
        }
        TextEntry e = base;
        const TextColumn column = *textColumnOf(f.column);
        e.one = storePlace(page, column, slot);
        e.oneGbk = std::string(store.text(page, column, slot));
        e.field = std::string(name);
        // E.g. "label one" looks for a "label two" text field; when found, the entry is named
        // "label" and gets a second place, otherwise it stays a one-language entry named "label
        // one".
        if (name.ends_with(kOneSuffix)) {
            const std::string stem(name.substr(0, name.size() - kOneSuffix.size()));
            const std::string twoName = stem + std::string(kTwoSuffix);
            for (const OrganField &g : row.fields) {
                if (g.form == FieldForm::Text && twoName == g.name) {
                    const TextColumn other = *textColumnOf(g.column);
                    e.two = storePlace(page, other, slot);
                    e.twoGbk = std::string(store.text(page, other, slot));
                    e.field = stem;
                }
            }
        }
        out.push_back(std::move(e));
    }
}

void addAlarms(std::vector<TextEntry> &out, const PageStore &store)
{
    // The stored alarm count is capped at MaxAlarms. Alarm k lives in the settings record (0) at
    // entry FirstAlarmText + k - 1 of both text columns.
    const int count = std::min<int>(get(store, settings::AlarmCount), settings::MaxAlarms);
    for (int k = 1; k <= count; ++k) {
        const int index = settings::FirstAlarmText + k - 1;
        TextEntry e;
        e.page = kAlarmsPage;
        e.slot = std::to_string(k);
        e.field = "alarm";
        e.one = storePlace(0, col::OrganText1, index);
        e.two = storePlace(0, col::OrganText2, index);
        e.oneGbk = std::string(store.text(0, col::OrganText1, index));
        e.twoGbk = std::string(store.text(0, col::OrganText2, index));
        out.push_back(std::move(e));
    }
}

// The lines that carry a text: comment lines and the few commands that print theirs.
void addMacroComments(std::vector<TextEntry> &out, const MacroTable &table)
{
    // Only lines up to the last used one are scanned, and lines with an empty comment are left
    // out. The slot shows the line from 1, so index 0 appears as slot 1.
    const int last = lastUsedLine(table);
    for (int i = 0; i <= last; ++i) {
        const MacroLine &line = table[static_cast<std::size_t>(i)];
        if (line.comment.empty()) {
            continue;
        }
        TextEntry e;
        e.page = kMacroPage;
        e.slot = std::to_string(i + 1);
        e.field = "comment";
        // The macro-table applyTextWrite reads only the kind and the index of this place.
        e.one = {TextPlace::Kind::MacroComment, 0, col::OrganText1, i, kMacroCommentCapacity, 0};
        e.oneGbk = line.comment;
        out.push_back(std::move(e));
    }
}

// An empty cell when the entry has no room.
std::string optionalNumber(const std::optional<int> &n)
{
    return n ? std::to_string(*n) : std::string();
}

} // namespace

std::vector<TextEntry> projectTexts(const PageStore &store, const MacroTable *macro)
{
    std::vector<TextEntry> out;
    addAlarms(out, store);
    if (macro) {
        addMacroComments(out, *macro);
    }
    // Pages are numbered from 1; unused pages give no rows.
    for (int page = 1; page <= kMaxPage; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        // The page name has an empty slot, so its key looks like "3//name".
        TextEntry name;
        name.page = std::to_string(page);
        name.field = "name";
        name.one = storePlace(page, col::PageAttr, attr::Name);
        name.oneGbk = std::string(store.pageAttr(page, attr::Name));
        out.push_back(std::move(name));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // Type 0 marks an empty slot.
            if (store.organType(page, slot) != 0) {
                addOrganTexts(out, store, page, slot);
            }
        }
    }
    return out;
}

std::string textTableCsv(const std::vector<TextEntry> &entries)
{
    std::string csv = csvLine(CsvRecord(std::begin(kTextTableHeader), std::end(kTextTableHeader)));
    for (const TextEntry &e : entries) {
        // Only entries with a font get widths; other entries leave both width cells empty.
        const auto width = [&](const std::string &gbk) {
            return e.font ? std::to_string(panelTextWidth(gbk, *e.font)) : std::string();
        };
        // Texts go out as UTF-8 through textCell, which the import reverses with textFromCell; the
        // eight cells follow the header's order.
        csv += csvLine({e.page, e.slot, e.field, textCell(gbkToUtf8(e.oneGbk)),
                        e.two ? textCell(gbkToUtf8(e.twoGbk)) : std::string(), width(e.oneGbk),
                        e.two ? width(e.twoGbk) : std::string(), optionalNumber(e.room)});
    }
    return csv;
}

} // namespace atelion
