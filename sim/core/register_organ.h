#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "sim/core/sim_memory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The register organ on the panel: its value in its format, its hiding rule and the entry of a
// new value within its limits.
namespace atelion::sim {

struct RegisterOrgan
{
    int device = 0;
    std::uint32_t address = 0;
    bool is32Bit = false;
    bool isFloat = false;
    bool isSigned = false;
    bool entryPermitted = false;
    bool upperIndirect = false;
    std::uint32_t upper = 0; // the limit, or the register holding it
    std::uint32_t lower = 0;
    int digits = 1;
    int decimals = 0;
    bool leadingZeros = false;
    std::uint16_t keyRegister = 0;
    int hideCondition = 0; // 0 never, 1 key register zero, 2 key register non-zero
    bool hideOrgan = false; // else the value shows as asterisks

    static RegisterOrgan fromSlot(const PageStore &store, int page, int slot);
};

// How the organ shows now: hidden entirely, as asterisks, or as its value.
struct RegisterView
{
    bool hidden = false;
    std::string text; // ASCII
};

RegisterView viewRegister(const RegisterOrgan &organ, const SimMemory &memory);

// The value as the organ formats it: sign, decimal places (a scaled integer, or the float),
// leading zeros up to the digit count.
std::string formatRegisterValue(const RegisterOrgan &organ, std::uint32_t raw);

// The lowest and highest value the organ takes, in its own units (the stored integer, or the
// float's value); the upper one read from its register when indirect.
struct EntryLimits
{
    double lower = 0;
    double upper = 0;
};
EntryLimits entryLimits(const RegisterOrgan &organ, const SimMemory &memory);

// Operator entry: the typed text (digits, one point, a leading minus) read in the organ's
// format and written when it lies within the limits; otherwise a message and nothing written.
std::optional<Message> enterRegisterValue(const RegisterOrgan &organ, std::string_view typed,
                                          SimMemory &memory);

} // namespace atelion::sim
