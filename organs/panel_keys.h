#pragma once

#include "model/message.h"
#include "model/page_store.h"

#include <string>
#include <vector>

// The names of the panel's keys: the rows of a page's key table and the key list of the bit
// switch. How many keys there are follows the Link 1 protocol, their names the panel model.
namespace atelion {

inline constexpr int kShortKeyRowCount = 20; // protocols 1, 2 and 4
inline constexpr int kKeyRowCount = 22;
// Key list entries up to this one propose "<key> 键" / "<key> Key" as the switch's texts.
inline constexpr int kLastNamedKeyEntry = 21;

// 20 rows for Link 1 protocols 1, 2 and 4, 22 for every other.
int keyRowCount(int link1Protocol);
// The bare names of the rows (UTF-8) for the panel model (the low 6 bits of the model
// setting are used).
std::vector<std::string> panelKeyNames(int panelModel, int rows);
// The key list of the bit switch dialog for the project's settings: the key names in row
// order and "光标焦点" / "Cursor" last.
std::vector<std::string> bitSwitchKeyList(const PageStore &store, Language language);

// The display texts a chosen key proposes (UTF-8): "<name> 键" and "<name> Key" for entries up
// to kLastNamedKeyEntry, the bare entry for later ones.
struct KeyTexts
{
    std::string languageOne;
    std::string languageTwo;
};
KeyTexts proposedKeyTexts(int entry, const std::string &entryText);

} // namespace atelion
