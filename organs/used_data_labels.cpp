#include "organs/used_data_labels.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"

#include <cstdio>

namespace atelion {
namespace {

constexpr long kHexadecimalDevice = -1;       // bit count of a device numbered in hexadecimal

std::string at(const std::vector<std::string> &list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : std::string();
}

std::string bitLabel(const LinkDevices &d, int device, long address, int bit)
{
    const long bitCount = deviceNumber(at(d.B_DeviceBit, device));
    char text[32];
    if (bitCount == kHexadecimalDevice) {
        std::snprintf(text, sizeof text, "%03lX", address);
    } else {
        std::snprintf(text, sizeof text, "%ld", address);
    }
    std::string label = at(d.B_DeviceName, device) + text;
    if (bitCount > 0) {
        std::snprintf(text, sizeof text, ".%X", bit & 0xF);
        label += text;
    }
    return label + " ";
}

std::string shapeLabel(const PageStore &store, int page, int slot, const std::string &name)
{
    std::string label;
    if (store.get(page, col::OrganOptionA, slot)) {
        label += name + std::to_string(store.get(page, col::OrganValueA, slot)) + "; ";
    }
    if (store.get(page, col::OrganOptionB, slot)) {
        label += name + std::to_string(store.get(page, col::OrganValueB, slot)) + "; ";
    }
    if (store.get(page, col::OrganOptionC, slot)) {
        label += name + std::to_string(store.get(page, col::OrganAddress, slot)) + " ";
    }
    return label;
}

std::string labelOf(const PageStore &store, int page, int slot, const DeviceLists &lists,
                    int &link)
{
    const int type = store.organType(page, slot);
    const OrganTypeRow &row = organRow(type);
    const std::uint8_t operand = store.get(page, col::OrganOperand, slot);
    const std::uint16_t flags = store.get(page, col::OrganFlags, slot);
    const OperandRef ref = operandOf(row.operandField, operand, flags);
    link = ref.link;
    const LinkDevices &d = lists.link(ref.link);
    const long address = store.get(page, col::OrganAddress, slot);
    if (type == organ::FunctionKey) {
        const bool byId = switchesPageById(flags, store.get(page, col::OrganParamB, slot));
        return byId ? "ID " + std::to_string(store.get(page, col::OrganValueA, slot)) + " " : "";
    }
    // A text organ shows a bit only when it is switched by one.
    if (type == organ::Text && store.get(page, col::OrganOptionB, slot) == 0) {
        return {};
    }
    switch (row.operand) {
    case OperandKind::Bit: return bitLabel(d, ref.device, address, OrganOperand::low(operand));
    case OperandKind::Word:
        if (row.check == CheckGroup::Shape) {
            return shapeLabel(store, page, slot, at(d.W_DeviceName, ref.device));
        }
        return at(d.W_DeviceName, ref.device) + std::to_string(address) + " ";
    case OperandKind::None: break;
    }
    return {};
}

} // namespace

std::vector<DataLabel> usedDataLabels(const PageStore &store, int page, const DeviceLists &lists)
{
    std::vector<DataLabel> labels;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (store.organType(page, slot) == 0) {
            continue;
        }
        DataLabel label;
        label.text = labelOf(store, page, slot, lists, label.link);
        if (label.text.empty()) {
            continue;
        }
        label.slot = slot;
        label.x = store.get(page, col::OrganLeft, slot) - kCanvasMargin;
        label.y = store.get(page, col::OrganTop, slot) - kCanvasMargin;
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace atelion
