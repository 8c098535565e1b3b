/*
 * Gathers the locations an image uses from the slots of every used page, the macro instructions,
 * the alarm sources and the page-exchange settings. Everything goes into two sets, so duplicates
 * collapse and the result is ordered by device and address. Organ types other than register,
 * trend, bar, dynamic text, ASCII/Chinese, lamp and bit switch add nothing.
 */
#include "sim/core/used_locations.h"

#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "sim/core/alarm_list.h"
#include "sim/core/register_organ.h"

namespace atelion::sim {
namespace {

constexpr int kPages = 240;

struct Collector
{
    UsedLocations &used;

    // A 32-bit value takes address and address+1, matching SimMemory's low-word-first double
    // words.
    void word(int device, std::uint32_t address, bool is32 = false)
    {
        used.words.insert({device, address});
        if (is32) {
            used.words.insert({device, address + 1});
        }
    }
};

int operandDevice(std::uint8_t op)
{
    return deviceCode(OrganOperand::device(op), OrganOperand::highBit(op) ? 2 : 1);
}

int flagsDevice(std::uint16_t flags)
{
    return deviceCode(OrganFlagsOperand::device(flags), OrganFlagsOperand::link2(flags) ? 2 : 1);
}

void collectOrgan(const PageStore &s, int page, int slot, const BitDeviceShape &shape, Collector &c)
{
    const auto get = [&](auto column) { return s.get(page, column, slot); };
    switch (s.organType(page, slot)) {
    case organ::Register: {
        const RegisterOrgan r = RegisterOrgan::fromSlot(s, page, slot);
        c.word(r.device, r.address, r.is32Bit);
        // The limit register counts only when entry is permitted and the limit is indirect. It is
        // read with the organ's own device and width.
        if (r.upperIndirect && r.entryPermitted) {
            c.word(r.device, r.upper, r.is32Bit);
        }
        if (r.hideCondition != 0) {
            c.word(r.device, r.keyRegister);
        }
        break;
    }
    case organ::Trend:
    case organ::Bar: {
        const std::uint8_t op = get(col::OrganOperand);
        // A low field of 1 in the operand byte marks a 32-bit value, which then takes two
        // registers at each address collected.
        const bool is32 = OrganOperand::low(op) == 1;
        c.word(operandDevice(op), get(col::OrganAddress), is32);
        if (s.organType(page, slot) == organ::Bar && get(col::OrganOptionA) != 0) {
            c.word(operandDevice(op), get(col::OrganParamA), is32);
        }
        if (s.organType(page, slot) == organ::Bar && get(col::OrganOptionC) != 0) {
            c.word(operandDevice(op), get(col::OrganFlags), is32);
        }
        break;
    }
    case organ::DynamicText:
        c.word(flagsDevice(get(col::OrganFlags)), get(col::OrganAddress));
        break;
    case organ::AsciiChinese: {
        // The operand column halved and rounded up gives the register count, read from consecutive
        // addresses: 5 gives 3 registers.
        const int registers = (get(col::OrganOperand) + 1) / 2;
        for (int i = 0; i < registers; ++i) {
            c.word(flagsDevice(get(col::OrganFlags)), get(col::OrganAddress) + static_cast<std::uint32_t>(i));
        }
        break;
    }
    case organ::Lamp:
    case organ::BitSwitch:
        c.used.bits.insert(organBit(s, page, slot, shape));
        break;
    default:
        break;
    }
}

} // namespace

UsedLocations usedLocations(const PageStore &store, std::span<const MacroInstruction> macro,
                            const BitDeviceShape &shape)
{
    UsedLocations used;
    Collector c{used};
    for (int page = 1; page <= kPages; ++page) {
        if (!store.IsPageUsed(page)) {
            continue;
        }
        for (int slot = 0; slot < kSlotCount; ++slot) {
            collectOrgan(store, page, slot, shape, c);
        }
    }
    for (const MacroInstruction &in : macro) {
        // For conditional jumps only the first two operands count. Other instructions count all
        // three, but only when their code is at most Mov.
        const bool jumps = in.code >= macro_code::IfEqual && in.code <= macro_code::IfLessOrEqual;
        for (int k = 0; k < (jumps ? 2 : 3); ++k) {
            if (in.isRegister(k) && (in.code <= macro_code::Mov || jumps)) {
                c.word(kMacroDevice, in.a[k], in.doubleWord());
            }
        }
    }
    for (const AlarmSource &a : alarmSources(store, shape)) {
        used.bits.insert(a.bit);
    }
    // The page request and current page registers are on the macro device, and each is added only
    // when its exchange is switched on.
    if (get(store, settings::PageFromPlc) != 0) {
        c.word(kMacroDevice, get(store, settings::PageRequestRegister));
    }
    if (get(store, settings::PageToPlc) != 0) {
        c.word(kMacroDevice, get(store, settings::CurrentPageRegister));
    }
    return used;
}

} // namespace atelion::sim
