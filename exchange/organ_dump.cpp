/*
 * Builds one dump section per organ: position and size, then every field that its type's catalogue
 * row lists, each rendered by the field's form, then the state lists of dynamic texts. OrganView
 * holds the store, page, slot, catalogue row and device lists by reference and lives only within
 * organSection. Operand and register values are written with the device name of the operand's
 * link. These names are looked up in OperandDevices, which operandDevices builds once per dump so
 * that no organ reads the lists again.
 */
#include "exchange/dump_sections.h"
#include "organs/organ_catalogue.h"
#include "organs/state_value_suffix.h"

#include <algorithm>
#include <cstdio>

namespace atelion::dump {
namespace {

std::string hex(std::uint32_t value, int digits)
{
    char text[16];
    // At least `digits` hex digits, zero-padded: hex(255, 4) is "0x00FF", while a larger value
    // prints more digits.
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string notationTag(AddressNotation notation)
{
    switch (notation) {
    case AddressNotation::Octal: return " (octal)";
    case AddressNotation::Hexadecimal: return " (hex)";
    // Decimal adds nothing, so a plain number reads as decimal.
    case AddressNotation::Decimal: break;
    }
    return {};
}

// A device of the lists, or a stand-in naming its index when the lists lack it.
OperandDevice deviceAt(const std::vector<OperandDevice> &devices, int index, char kind)
{
    // An index outside the list yields a device named like "?W5:" (word kind, index 5) with zero
    // numbers, so the dump still shows which index was stored.
    if (index >= 0 && index < static_cast<int>(devices.size())) {
        return devices[static_cast<std::size_t>(index)];
    }
    return {std::string("?") + kind + std::to_string(index) + ":", 0, 0};
}

struct OrganView
{
    const PageStore &store;
    int page;
    int slot;
    const OrganTypeRow &row;
    const OperandDevices &devices;

    OperandRef operand() const
    {
        // Decoded from the organ's operand and flags columns in the way its row's operandField
        // says.
        return operandOf(row.operandField, store.get(page, col::OrganOperand, slot),
                         store.get(page, col::OrganFlags, slot));
    }
    std::string linkSuffix() const { return operand().link == 2 ? " @Link2" : ""; }

    OperandDevice wordDevice() const
    {
        const OperandRef ref = operand();
        // link - 1 indexes word[] and bit[], so operand() is expected to give link 1 or 2.
        return deviceAt(devices.word[ref.link - 1], ref.device, 'W');
    }

    // "D100", "M3.2", "Y17 (octal)", "X7FF (hex)": as the dialogs and the used-data preview
    // write them, with the notation said where a number alone would read as decimal.
    std::string operandText(std::uint32_t address) const
    {
        const OperandRef ref = operand();
        const OperandDevice d = row.operand == OperandKind::Bit
                                    ? deviceAt(devices.bit[ref.link - 1], ref.device, 'B')
                                    : wordDevice();
        // The bit number comes from the low part of the operand column.
        const int bit = OrganOperand::low(store.get(page, col::OrganOperand, slot));
        return atelion::operandText(d, address, bit) + notationTag(d.notation) + linkSuffix();
    }

    std::string registerText(std::uint32_t address) const
    {
        const OperandDevice d = wordDevice();
        return d.name + formatAddress(address, d.notation) + notationTag(d.notation) + linkSuffix();
    }

    std::string value(const OrganField &field) const
    {
        // A field backed by a text column is written as a quoted text; all other fields are read
        // as numbers.
        if (const auto text = textColumnOf(field.column)) {
            return quoteText(store.text(page, *text, slot));
        }
        const std::uint32_t n = columnNumber(store, page, slot, field.column);
        switch (field.form) {
        case FieldForm::Number:
            return std::to_string(n);
        case FieldForm::Hex:
            return hex(n, 4);
        case FieldForm::Colour:
            return hex(n, 6);
        case FieldForm::Text:
        // These forms have no numeric rendering of their own and fall through to the plain decimal
        // below.
        case FieldForm::Sample:
            break;
        case FieldForm::Operand:
            return operandText(n);
        case FieldForm::Register:
            return registerText(n);
        case FieldForm::Format: {
            const OrganFormat f = OrganFormat::decode(static_cast<std::uint16_t>(n));
            return "border " + std::to_string(f.border) + ", font " + std::to_string(f.font) +
                   ", align " + std::to_string(f.alignment) + ", level " + std::to_string(f.level);
        }
        case FieldForm::LowNibble:
            // Example: 0x37 gives 7.
            return std::to_string(n & 0xF);
        case FieldForm::HighBit:
            // Bit 7 alone: 0x80 gives 1, 0x7F gives 0.
            return std::to_string((n >> 7) & 1);
        case FieldForm::TwoBytes:
            // High byte, then low byte: 0x1234 gives "18/52".
            return std::to_string((n >> 8) & 0xFF) + "/" + std::to_string(n & 0xFF);
        }
        return std::to_string(n);
    }

    // The dynamic text's states: value and text of each list, as its dialog shows them.
    void addStates(DumpSection &section) const
    {
        // poolListSize depends on the slot alone; 0 means that slot has no text pool.
        const int capacity = poolListSize(slot);
        if (row.dialog != DialogFamily::DynamicText || capacity == 0) {
            return;
        }
        // The operand column serves as the state count and is clamped: 0 gives 1 state, and 9 with
        // a capacity of 8 gives 8.
        const int count = std::clamp<int>(store.get(page, col::OrganOperand, slot), 1, capacity);
        for (int list = 1; list <= 2; ++list) {
            for (int i = 1; i <= count; ++i) {
                std::string_view text =
                    store.text(page, col::OrganTextPool, *PoolIndex(slot, list, i));
                // Each state's value defaults to i - 1 (state 1 is 0); takeHexSuffix is given the
                // text and that value before both are written.
                unsigned value = static_cast<unsigned>(i - 1);
                takeHexSuffix(text, value);
                add(section, "state " + std::to_string(i) + (list == 1 ? " one" : " two"),
                    std::to_string(value) + " " + quoteText(text));
            }
        }
    }
};

} // namespace

OperandDevices operandDevices(const DeviceLists *lists)
{
    OperandDevices d;
    // With no lists the vectors stay empty, and every device lookup falls back to a "?" name.
    for (int link = 1; lists && link <= 2; ++link) {
        d.word[link - 1] = wordDevices(*lists, link);
        d.bit[link - 1] = bitDevices(*lists, link);
    }
    return d;
}

DumpSection organSection(const PageStore &store, int page, int slot, const OperandDevices &devices)
{
    const int type = store.organType(page, slot);
    const OrganTypeRow &row = organRow(type);
    DumpSection section{"page " + std::to_string(page) + " slot " + std::to_string(slot),
                        {},
                        {kPageBlock, page, slot}};
    const std::string_view name = organTypeName(type, Language::English);
    // A type without an English name shows as "code (n)".
    add(section, "type",
        (name.empty() ? std::string("code") : std::string(name)) + " (" + std::to_string(type) +
            ")");
    // The stored position is written with kCanvasMargin subtracted.
    add(section, "left", std::to_string(store.get(page, col::OrganLeft, slot) - kCanvasMargin));
    add(section, "top", std::to_string(store.get(page, col::OrganTop, slot) - kCanvasMargin));
    add(section, "width", std::to_string(store.get(page, col::OrganWidth, slot)));
    add(section, "height", std::to_string(store.get(page, col::OrganHeight, slot)));
    add(section, "locked", std::to_string(store.get(page, col::OrganLocked, slot)));
    const OrganView view{store, page, slot, row, devices};
    for (const OrganField &field : row.fields) {
        add(section, field.name, view.value(field));
    }
    view.addStates(section);
    return section;
}

} // namespace atelion::dump
