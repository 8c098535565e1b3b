/*
 * Builds the texts of the used-data preview. usedDataLabels walks every slot of a page, skips
 * empty slots and organs with no label text, and places each label at the organ's left and top
 * less the canvas margin. labelOf chooses the text: a function key shows its page ID when it
 * switches pages by ID, and any other organ has its operand uses turned by usesLabel into device
 * names and addresses, looked up in the lists of the use's link.
 */
#include "organs/used_data_labels.h"

#include "organs/organ_types.h"
#include "organs/organ_uses.h"

#include <cstdio>

namespace atelion {
namespace {

constexpr long kHexadecimalDevice = -1;       // bit count of a device numbered in hexadecimal

// A negative or too large index gives an empty string, so a device index past a shorter list
// yields no name.
std::string at(const std::vector<std::string> &list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : std::string();
}

std::string bitLabel(const LinkDevices &d, int device, long address, int bit)
{
    // The bit count from the device list decides both how the address is written and whether a bit
    // suffix follows.
    const long bitCount = deviceNumber(at(d.B_DeviceBit, device));
    char text[32];
    if (bitCount == kHexadecimalDevice) {
        // Upper-case hex padded to three digits: address 26 prints 01A.
        std::snprintf(text, sizeof text, "%03lX", address);
    } else {
        std::snprintf(text, sizeof text, "%ld", address);
    }
    std::string label = at(d.B_DeviceName, device) + text;
    // Only a positive bit count adds the bit, as one hex digit: bit 3 gives ".3", bit 10 ".A"; a
    // count of 0 or -1 adds none.
    if (bitCount > 0) {
        std::snprintf(text, sizeof text, ".%X", bit & 0xF);
        label += text;
    }
    return label + " ";
}

std::string wordLabel(const LinkDevices &d, const OrganUse &use)
{
    return at(d.W_DeviceName, use.device) + std::to_string(use.address);
}

// The main operand; a shape's registers joined by "; " as the panel's engineer writes them.
std::string usesLabel(const std::vector<OrganUse> &uses, const DeviceLists &lists)
{
    std::string label;
    for (const OrganUse &use : uses) {
        const LinkDevices &d = lists.link(use.link);
        switch (use.role) {
        case UseRole::Value:
            // A Value use returns its own label at once, without the text gathered from uses
            // before it.
            return use.kind == OperandKind::Bit ? bitLabel(d, use.device, use.address, use.bit)
                                                : wordLabel(d, use) + " ";
        case UseRole::MoveX:
        case UseRole::MoveY:
            // Move registers are joined as name and address followed by "; ", so two of them give
            // "nameA; nameB; ".
            label += wordLabel(d, use) + "; ";
            break;
        case UseRole::Visibility:
            label += wordLabel(d, use) + " ";
            break;
        default:
            break;
        }
    }
    return label;
}

std::string labelOf(const PageStore &store, int page, int slot, const DeviceLists &lists,
                    int &link)
{
    if (store.organType(page, slot) == organ::FunctionKey) {
        const std::uint16_t flags = store.get(page, col::OrganFlags, slot);
        const bool byId = switchesPageById(flags, store.get(page, col::OrganParamB, slot));
        // Value 5 gives "ID 5 "; a key that does not switch by ID gives an empty text and so no
        // label.
        return byId ? "ID " + std::to_string(store.get(page, col::OrganValueA, slot)) + " " : "";
    }
    const std::vector<OrganUse> uses = organUses(store, page, slot);
    if (uses.empty()) {
        return {};
    }
    // link is written only when there are uses, so for a function key it keeps DataLabel's
    // default.
    link = uses.front().link;
    return usesLabel(uses, lists);
}

} // namespace

std::vector<DataLabel> usedDataLabels(const PageStore &store, int page, const DeviceLists &lists)
{
    std::vector<DataLabel> labels;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Type 0 marks an empty slot.
        if (store.organType(page, slot) == 0) {
            continue;
        }
        DataLabel label;
        label.text = labelOf(store, page, slot, lists, label.link);
        if (label.text.empty()) {
            continue;
        }
        label.slot = slot;
        // Store coordinates include the canvas margin; subtracting it gives page pixels.
        label.x = store.get(page, col::OrganLeft, slot) - kCanvasMargin;
        label.y = store.get(page, col::OrganTop, slot) - kCanvasMargin;
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace atelion
