/*
 * Applies a batch change to one page. batchModifyPage first clears the rows the target does not
 * offer. For the pages target it writes the page background, and otherwise it walks every slot.
 * For each organ of the target's type, changeOrgan writes the colours, the doubled sizes, the
 * format word through changeFormat, and the flag bits. Each row is written only when the change
 * uses it, so rows not used keep their stored values.
 */
#include "organs/batch_modify.h"

#include "organs/organ_types.h"

#include <algorithm>
#include <string>

namespace atelion {
namespace {

// Bit 0 of OrganFlags: transparent background; bit 1: password protection.
constexpr std::uint16_t kTransparentBit = 0x0001;
constexpr std::uint16_t kPasswordBit = 0x0002;
// Width and height are entered as half the pixels.
constexpr int kSizeFactor = 2;

std::uint16_t withBit(std::uint16_t word, std::uint16_t bit, bool on)
{
    // Sets or clears only the given bit and leaves the rest of the word as it was.
    return static_cast<std::uint16_t>(on ? (word | bit) : (word & ~bit));
}

void changeFormat(PageStore &store, int page, int slot, const BatchChange &c)
{
    // The word is decoded and re-encoded, so format fields that are not changed keep their stored
    // values.
    OrganFormat f = OrganFormat::decode(store.get(page, col::OrganFormat, slot));
    if (c.uses(BatchRow::Border)) {
        f.border = c.border;
    }
    if (c.uses(BatchRow::Font)) {
        f.font = c.font;
    }
    if (c.uses(BatchRow::Alignment)) {
        f.alignment = c.alignment;
    }
    if (c.uses(BatchRow::Level)) {
        f.level = c.level;
    }
    store.set(page, col::OrganFormat, slot, f.encode());
}

void changeOrgan(PageStore &store, int page, int slot, const BatchChange &c)
{
    const bool rectangle = c.target == BatchTarget::Rectangle;
    // The rectangle's first colour is its edge (front), the second its fill (back).
    if (c.uses(BatchRow::Back)) {
        store.set(page, rectangle ? col::OrganFrontCol : col::OrganBackCol, slot, c.colour1);
    }
    if (c.uses(BatchRow::Front)) {
        store.set(page, rectangle ? col::OrganBackCol : col::OrganFrontCol, slot, c.colour2);
    }
    if (c.uses(BatchRow::Width)) {
        // Example: an entered width of 320 is stored as 640.
        store.set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(c.width * kSizeFactor));
    }
    if (c.uses(BatchRow::Height)) {
        store.set(page, col::OrganHeight, slot,
                  static_cast<std::uint16_t>(c.height * kSizeFactor));
    }
    changeFormat(store, page, slot, c);
    std::uint16_t flags = store.get(page, col::OrganFlags, slot);
    if (c.uses(BatchRow::Transparent)) {
        // A text organ's flags hold only its transparency.
        flags = c.target == BatchTarget::Text ? std::uint16_t{c.transparent}
                                              : withBit(flags, kTransparentBit, c.transparent);
    }
    if (c.uses(BatchRow::Password)) {
        flags = withBit(flags, kPasswordBit, c.password);
    }
    // The flags are written back even when neither row is used, and then the value is unchanged.
    store.set(page, col::OrganFlags, slot, flags);
}

} // namespace

bool BatchChange::anyUsed() const
{
    return std::any_of(use.begin(), use.end(), [](bool u) { return u; });
}

bool batchRowOffered(BatchTarget target, BatchRow row)
{
    const int r = static_cast<int>(row);
    switch (target) {
    case BatchTarget::Pages: return row == BatchRow::Back;
    case BatchTarget::Text:
        return row != BatchRow::Border && row != BatchRow::Password && row != BatchRow::Level;
    case BatchTarget::Register:
    case BatchTarget::DynamicText: return true;
    // The rectangle offers only the first four rows: Back, Front, Width and Height.
    case BatchTarget::Rectangle: return r <= static_cast<int>(BatchRow::Height);
    }
    // This is reached only for a value outside the listed targets, which is offered no row.
    return false;
}

int batchTargetType(BatchTarget target)
{
    switch (target) {
    case BatchTarget::Pages: return 0;
    case BatchTarget::Text: return organ::Text;
    case BatchTarget::Register: return organ::Register;
    case BatchTarget::DynamicText: return organ::DynamicText;
    case BatchTarget::Rectangle: return organ::Rectangle;
    }
    return 0;
}

void batchModifyPage(PageStore &store, int page, const BatchChange &requested)
{
    BatchChange change = requested;
    for (int r = 0; r < kBatchRows; ++r) {
        // Example: for a Text target, a Border row that is marked used is cleared here and never
        // written.
        change.use[r] = change.use[r] && batchRowOffered(change.target, static_cast<BatchRow>(r));
    }
    if (change.target == BatchTarget::Pages) {
        if (change.uses(BatchRow::Back)) {
            // The colour is stored as decimal text, so 255 becomes "255".
            store.setText(page, col::PageAttr, attr::Background, std::to_string(change.colour1));
        }
        return;
    }
    const int type = batchTargetType(change.target);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The pages target returned above, so the type here is never 0.
        if (store.organType(page, slot) == type) {
            changeOrgan(store, page, slot, change);
        }
    }
}

} // namespace atelion
