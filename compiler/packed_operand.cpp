#include "compiler/packed_operand.h"

#include "compiler/organ_encoders.h"
#include "organs/organ_types.h"
#include "params/device_lists.h"

namespace atelion {
namespace {

// Lamp, picture, bit switch: device bits 0..1 only (bit 2 is another attribute's bit).
// Register: two bits at 30..31 of its packed word.
constexpr int kTwoBitDeviceKinds = 4;
constexpr std::uint32_t kBitAddressMax = 0xFFFF;
constexpr std::uint16_t kRegisterPasswordFlag = 0x2;
constexpr int kDeviceBitOnPasswordBit = 0x2;

} // namespace

int carriedDeviceKinds(int type)
{
    switch (type) {
    case organ::Register:
    case organ::Lamp:
    case organ::Picture:
    case organ::BitSwitch:
        return kTwoBitDeviceKinds;
    default:
        return kMaxDeviceKinds;
    }
}

bool bitAddressFits(int protocol, std::uint16_t address, std::uint8_t operand)
{
    return bitAddress(protocol, address, operand) <= kBitAddressMax;
}

bool registerPasswordCollides(std::uint8_t operand, std::uint16_t flags)
{
    return (flags & kRegisterPasswordFlag) != 0
           && (OrganOperand::device(operand) & kDeviceBitOnPasswordBit) != 0;
}

} // namespace atelion
