#include "organs/used_data_labels.h"

#include "organs/organ_operand.h"
#include "organs/organ_types.h"
#include "organs/organ_uses.h"

namespace atelion {
namespace {

// The device of a list, or a nameless decimal one when the list lacks it.
OperandDevice deviceAt(const std::vector<OperandDevice> &devices, int index)
{
    return index >= 0 && index < static_cast<int>(devices.size())
               ? devices[static_cast<std::size_t>(index)]
               : OperandDevice{};
}

// One use in the device's own notation ("X17", "WB12.F", "D100").
std::string useText(const OrganUse &use, const DeviceLists &lists)
{
    if (use.kind == OperandKind::Bit) {
        return operandText(deviceAt(bitDevices(lists, use.link), use.device), use.address, use.bit);
    }
    return operandText(deviceAt(wordDevices(lists, use.link), use.device), use.address, 0);
}

// The main operand; a shape's registers joined by "; " as the panel's engineer writes them.
std::string usesLabel(const std::vector<OrganUse> &uses, const DeviceLists &lists)
{
    std::string label;
    for (const OrganUse &use : uses) {
        switch (use.role) {
        case UseRole::Value:
            return useText(use, lists) + " ";
        case UseRole::MoveX:
        case UseRole::MoveY:
            label += useText(use, lists) + "; ";
            break;
        case UseRole::Visibility:
            label += useText(use, lists) + " ";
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
        return byId ? "ID " + std::to_string(store.get(page, col::OrganValueA, slot)) + " " : "";
    }
    const std::vector<OrganUse> uses = organUses(store, page, slot);
    if (uses.empty()) {
        return {};
    }
    link = uses.front().link;
    return usesLabel(uses, lists);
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
