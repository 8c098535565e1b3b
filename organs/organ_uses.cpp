#include "organs/organ_uses.h"

#include "organs/organ_types.h"
#include "organs/value_ranges.h"

#include <algorithm>

namespace atelion {
namespace {

using C = OrganColumn;

// How a family of types uses its operands, read off its catalogue row.
enum class UseRule : std::uint8_t {
    None,
    Operand,     // the operand's address, always used
    SwitchedBit, // the operand's bit, used only while OrganOptionB switches by it
    Register,    // the register organ: value, limits, key register
    Bar,         // value, full and zero registers
    AsciiText,   // a text over consecutive registers
    Shape,       // up to three registers, each switched on by its option
};

UseRule ruleOf(const OrganTypeRow &row)
{
    if (row.operand == OperandKind::None) {
        return UseRule::None;
    }
    switch (row.check) {
    case CheckGroup::Register:
        return UseRule::Register;
    case CheckGroup::Bar:
        return UseRule::Bar;
    case CheckGroup::Shape:
        return UseRule::Shape;
    default:
        break;
    }
    switch (row.dialog) {
    case DialogFamily::AsciiChinese:
        return UseRule::AsciiText;
    case DialogFamily::Text:
    case DialogFamily::Picture:
        return UseRule::SwitchedBit;
    default:
        return UseRule::Operand;
    }
}

// Reads one slot and adds its uses on the organ's device.
class Collector
{
public:
    Collector(const PageStore &store, int page, int slot, const OrganTypeRow &row)
        : m_store(store), m_page(page), m_slot(slot), m_row(row),
          m_ref(operandOf(row.operandField, get(C::Operand), get(C::Flags)))
    {}

    std::uint32_t get(OrganColumn column) const
    {
        return columnNumber(m_store, m_page, m_slot, column);
    }
    bool on(OrganColumn option) const { return get(option) != 0; }

    // A 32-bit value (data type 1) or a float takes two registers; only the organs that keep
    // their data type in the operand byte have one.
    int valueRegisters() const
    {
        if (m_row.operandField != OperandField::OperandByte &&
            m_row.operandField != OperandField::OperandByteFormat) {
            return 1;
        }
        const auto op = static_cast<std::uint8_t>(get(C::Operand));
        const bool isFloat = m_row.operandField == OperandField::OperandByteFormat &&
                             OrganOperand::highBit(op);
        return OrganOperand::low(op) == kDataType32Bit || isFloat ? 2 : 1;
    }

    void add(OrganColumn column, UseRole role, int registers = 1)
    {
        OrganUse use;
        use.kind = m_row.operand;
        use.link = m_ref.link;
        use.device = m_ref.device;
        use.address = static_cast<long>(get(column));
        use.column = column;
        use.role = role;
        if (use.kind == OperandKind::Bit) {
            use.bit = OrganOperand::low(static_cast<std::uint8_t>(get(C::Operand)));
        } else {
            use.registers = registers;
        }
        m_uses.push_back(use);
    }

    std::vector<OrganUse> take() { return std::move(m_uses); }

private:
    const PageStore &m_store;
    int m_page;
    int m_slot;
    const OrganTypeRow &m_row;
    OperandRef m_ref;
    std::vector<OrganUse> m_uses;
};

void collectRegisterOrgan(Collector &c)
{
    const int width = c.valueRegisters();
    c.add(C::Address, UseRole::Value, width);
    // Limits held in registers matter only to an entry.
    if (c.on(C::OptionA)) {
        if (c.on(C::OptionC)) {
            c.add(C::ValueA, UseRole::UpperLimit, width);
        }
        if ((c.get(C::Flags) & kRegisterLowerIndirectFlag) != 0) {
            c.add(C::ValueB, UseRole::LowerLimit, width);
        }
    }
    const auto keyRule = NibblePair::decode(static_cast<std::uint8_t>(c.get(C::OptionD)));
    if (keyRule.high != 0) {
        c.add(C::ParamB, UseRole::KeyRegister);
    }
}

void collectBar(Collector &c)
{
    const int width = c.valueRegisters();
    c.add(C::Address, UseRole::Value, width);
    if (c.on(C::OptionA)) {
        c.add(C::ParamA, UseRole::FullScale, width);
    }
    if (c.on(C::OptionC)) {
        c.add(C::Flags, UseRole::ZeroScale, width);
    }
}

void collectShape(Collector &c)
{
    if (c.on(C::OptionA)) {
        c.add(C::ValueA, UseRole::MoveX);
    }
    if (c.on(C::OptionB)) {
        c.add(C::ValueB, UseRole::MoveY);
    }
    if (c.on(C::OptionC)) {
        c.add(C::Address, UseRole::Visibility);
    }
}

} // namespace

std::vector<OrganUse> organUses(const PageStore &store, int page, int slot)
{
    const OrganTypeRow &row = organRow(store.organType(page, slot));
    Collector c(store, page, slot, row);
    switch (ruleOf(row)) {
    case UseRule::None:
        break;
    case UseRule::Operand:
        c.add(C::Address, UseRole::Value, c.valueRegisters());
        break;
    case UseRule::SwitchedBit:
        if (c.on(C::OptionB)) {
            c.add(C::Address, UseRole::Value);
        }
        break;
    case UseRule::Register:
        collectRegisterOrgan(c);
        break;
    case UseRule::Bar:
        collectBar(c);
        break;
    case UseRule::AsciiText:
        // Two characters to a register; a length of 0 still reads the first register.
        c.add(C::Address, UseRole::Value,
              std::max(1, static_cast<int>((c.get(C::Operand) + 1) / 2)));
        break;
    case UseRule::Shape:
        collectShape(c);
        break;
    }
    return c.take();
}

} // namespace atelion
