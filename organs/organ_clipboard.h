#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "organs/organ_geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The organ and page clipboard. A copy keeps the whole page record it was made from together
// with a tag that names what was copied: one slot, a group of slots or the whole page. Program
// instances exchange the tag as clipboard text and the record as the file MCopy.Temp; this part
// knows the tag, the copy and what pasting does to a page.
namespace atelion {

inline constexpr std::string_view kClipboardTagPrefix = "qz_QV:";
inline constexpr const char *kClipboardFileName = "MCopy.Temp";
// Tag kinds besides a slot number 0..200.
inline constexpr int kGroupKind = 0xEE;
inline constexpr int kPageKind = 0xFF;
// Each paste of the same copy lands this much further right and down.
inline constexpr int kPasteStepX = 10;
inline constexpr int kPasteStepY = 6;

// The editor's group frame: the members' bounding box in window coordinates (as OrganLeft).
using GroupFrame = OrganRect;

struct ClipboardTag
{
    int kind = 0;             // a slot 0..200, kGroupKind or kPageKind
    GroupFrame frame;         // a group's frame
    std::vector<int> members; // a group's slots in member order
    friend bool operator==(const ClipboardTag &, const ClipboardTag &) = default;
};

// "qz_QV:" + the slot (or kPageKind) as two upper-case hexadecimal digits.
std::string organTag(int value);
// "qz_QV:EE" + count + left, top, width, height + the members, all upper-case hexadecimal.
std::string groupTag(const GroupFrame &frame, std::span<const int> members);
// The tag of a clipboard text, or nothing unless the text is exactly a tag this program makes:
// a slot 0..200 or the page, or a group of at least one member, each a slot 0..200, whose
// count matches the length of the text.
std::optional<ClipboardTag> parseClipboardTag(std::string_view text);

// The group frame around `members` of `page`, as the editor computes it.
GroupFrame groupFrameOf(const PageStore &store, int page, std::span<const int> members);

// PageClipboard: the page record the last copy was made from and its tag. Empty until a copy
// has been taken.
class PageClipboard
{
public:
    bool empty() const { return m_record.empty(); }
    const ClipboardTag &tag() const { return m_tag; }
    int kind() const { return m_tag.kind; }
    std::span<const std::uint8_t> record() const { return m_record; }
    std::uint8_t organType(int slot) const;

    // Takes a copy: the tag and the record replace the old ones together, or (for a record that
    // is not one whole page record) neither does. True when taken.
    bool take(ClipboardTag tag, std::vector<std::uint8_t> record);
    // The copied record itself: the multiple copy moves the copied organ between pastes and
    // steps its address.
    std::span<std::uint8_t> copiedRecord() { return m_record; }

private:
    friend std::optional<int> Paste1PcsOrgan(PageStore &store, int page, PageClipboard &clipboard,
                                             int a, Size display, int *droppedStates);
    ClipboardTag m_tag;
    std::vector<std::uint8_t> m_record;
};

// "不再有这种类型的部件 ！": the page has no free slot for the organ's type.
Message noFreeSlotMessage();

// Paste1PcsOrgan: pastes the organ of clipboard slot `a` into the first free slot of `page` for
// its type and returns that slot; nothing when the page has no free slot for the type (nothing
// is written then) or when the clipboard slot holds no organ. The clipboard's own copy moves by
// (10, 6), kept within `display`, so that every further paste lands further on. Slots from 135
// on bring their state texts when the target slot owns texts too (as many as both lists hold),
// and a state count is cut to the lists of the target slot; `droppedStates`, when given,
// receives how many states the cut dropped (0 when none).
std::optional<int> Paste1PcsOrgan(PageStore &store, int page, PageClipboard &clipboard, int a,
                                  Size display, int *droppedStates = nullptr);

enum class SendToBackResult {
    Moved,
    NoOrgan,       // the slot holds no organ
    AlreadyAtBack, // slot 0
    OwnsTexts,     // slots from 135 own text lists that cannot follow the organ to slot 0
};

// OrganSendToBack: puts the organ of `slot` into slot 0 and moves slots 0..slot-1 up by one,
// all slot columns; the text pool and the page texts stay where they are. Refused for slots
// from 135 on: the organs moved up would leave their state texts behind.
SendToBackResult OrganSendToBack(PageStore &store, int page, int slot);

// The name of a pasted page: `prefixGbk` ("新" or "New") + the copied name, cut to the 20 bytes
// of a page text without splitting a double-byte character.
std::string pastedPageName(std::string_view prefixGbk, std::string_view copiedNameGbk);
// Paste page: the whole copied record into page `target` (organs, texts and attributes), then
// its name and number for the new place. The page exists afterwards.
void pastePageRecord(PageStore &store, int target, std::span<const std::uint8_t> copied,
                     std::string_view prefixGbk);

} // namespace atelion
