#pragma once

#include "model/message.h"
#include "model/page_store.h"

#include <string>
#include <vector>

// Where a page's keys and function keys lead: the jump list of page targets (0 the current
// page, 1..240 the project's pages, 241..255 reserved and system pages) and the jump target
// each key row of a page keeps in its page texts.
namespace atelion {

inline constexpr int kJumpTargetCount = 256;
// The panel's password page: the page shown after a correct password is chosen with it.
inline constexpr int kPasswordInputTarget = 250;

// The jump list (UTF-8), entry i for target i: "当前页"; "n: name" for a used page and
// "n: ÷÷÷÷÷÷" for an unused one; the reserved and system pages.
std::vector<std::string> jumpList(const PageStore &store, Language language);

// The target of key row `row` of the page: PageAttr[10 + row] read as a number, 0 (the current
// page) when it is not a number or no jump-list entry.
int storedJumpTarget(const PageStore &store, int page, int row);

// A row of the key table: "[" + name + "]键" / "[" + name + "]Key".
std::string keyRowText(const std::string &name, Language language);
// The label above the jump list for the selected row: "按 " + row + " 跳转至:" / "Click" + row +
// " JumpTo:".
std::string jumpLabel(const std::string &rowText, Language language);

// Whether renumbering page `current` to `number` would meet another page: a used record of that
// number, or another used page whose number text is that number's.
bool pageNumberTaken(const PageStore &store, int current, int number);
// "n 号画面已存在 ！" ("Windown already exists ！"): a page number in use refused.
Message pageInUseMessage(int page);
// Renumbering: record `to` becomes a copy of record `from` (which already carries the new
// number text), and `from` no longer exists; its other bytes stay as they were.
void movePage(PageStore &store, int from, int to);

} // namespace atelion
