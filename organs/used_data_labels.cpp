#include "organs/used_data_labels.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_operand.h"
#include "organs/organ_types.h"

namespace atelion {
namespace {

// The device of a list, or a nameless decimal one when the list lacks it.
OperandDevice deviceAt(const std::vector<OperandDevice> &devices, int index)
{
    return index >= 0 && index < static_cast<int>(devices.size())
               ? devices[static_cast<std::size_t>(index)]
               : OperandDevice{};
}

std::string shapeLabel(const PageStore &store, int page, int slot, const OperandDevice &d)
{
    std::string label;
    if (store.get(page, col::OrganOptionA, slot)) {
        label += operandText(d, store.get(page, col::OrganValueA, slot), 0) + "; ";
    }
    if (store.get(page, col::OrganOptionB, slot)) {
        label += operandText(d, store.get(page, col::OrganValueB, slot), 0) + "; ";
    }
    if (store.get(page, col::OrganOptionC, slot)) {
        label += operandText(d, store.get(page, col::OrganAddress, slot), 0) + " ";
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
    case OperandKind::Bit:
        return operandText(deviceAt(bitDevices(lists, ref.link), ref.device), address,
                           OrganOperand::low(operand)) + " ";
    case OperandKind::Word: {
        const OperandDevice d = deviceAt(wordDevices(lists, ref.link), ref.device);
        if (row.check == CheckGroup::Shape) {
            return shapeLabel(store, page, slot, d);
        }
        return operandText(d, address, 0) + " ";
    }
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
