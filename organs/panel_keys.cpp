/*
 * Names the panel's keys for the key table and the bit-switch dialog. The row count comes from the
 * Link 1 protocol and the names from the panel model. Each list is the named keys followed by
 * digit keys, and the bit-switch list adds a cursor entry at the end.
 */
#include "organs/panel_keys.h"

#include "model/settings_record.h"

#include <array>

namespace atelion {
namespace {

// Only the low 6 bits of the model setting are compared with this value.
constexpr int kModelWithMonitorKeys = 3;
constexpr int kModelMask = 63;

// Rows 0..11; rows 12..21 are the digits.
constexpr std::array<const char *, 12> kModel3Keys{"F1", "F2", "F3", "F4", "F5",   "F6",
                                                   "∧",  "∨",  "＜", "＞", "监视", "诊断"};
constexpr std::array<const char *, 12> kOtherKeys{"F1", "F2", "F3", "F4", "F5",  "CLR",
                                                  "∧",  "∨",  "＜", "＞", "ESC", "ALM"};

} // namespace

int keyRowCount(int link1Protocol)
{
    // Any protocol other than 1, 2 or 4 gets the full 22 rows.
    const bool shortTable = link1Protocol == 1 || link1Protocol == 2 || link1Protocol == 4;
    return shortTable ? kShortKeyRowCount : kKeyRowCount;
}

std::vector<std::string> panelKeyNames(int panelModel, int rows)
{
    const auto &named =
        (panelModel & kModelMask) == kModelWithMonitorKeys ? kModel3Keys : kOtherKeys;
    std::vector<std::string> names;
    // Rows past the 12 named keys are digits counted from 0: row 12 is "0" and row 21 is "9". With
    // 20 rows the digits stop at "7", and a request for more than 22 rows is cut to 22.
    for (int row = 0; row < rows && row < kKeyRowCount; ++row) {
        names.push_back(row < static_cast<int>(named.size())
                            ? std::string(named[static_cast<std::size_t>(row)])
                            : std::to_string(row - static_cast<int>(named.size())));
    }
    return names;
}

std::vector<std::string> bitSwitchKeyList(const PageStore &store, Language language)
{
    std::vector<std::string> list = panelKeyNames(get(store, settings::PanelModel),
                                                  keyRowCount(get(store, settings::Link1Protocol)));
    // The cursor entry's index equals the row count, so it is 20 or 22.
    list.push_back(language == Language::English ? "Cursor" : "光标焦点");
    return list;
}

KeyTexts proposedKeyTexts(int entry, const std::string &entryText)
{
    // Entries past 21 keep the bare text. For example, entry 22 (the cursor entry with 22 rows)
    // gets no "键"/"Key" suffix.
    if (entry > kLastNamedKeyEntry) {
        return {entryText, entryText};
    }
    return {entryText + " 键", entryText + " Key"};
}

} // namespace atelion
