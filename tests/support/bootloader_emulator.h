#pragma once

#include "tests/support/emulated_peer.h"

#include <cstdint>
#include <vector>

// The STM32 ROM bootloader of the panel (USART protocol of AN3155): the commands the upgrade
// uses (Get, Get ID, Read Memory, Erase, Write Memory) over a flash of a given size.
namespace atelion::test {

struct BootloaderFaults
{
    bool silent = false;   // never answers anything
    bool nackInit = false; // answers the 0x7F with NACK
    int nackWrite = -1;    // the data of this write (0-based) is refused with NACK, once
};

class BootloaderEmulator final : public EmulatedPeer
{
public:
    static constexpr std::uint8_t kAck = 0x79;
    static constexpr std::uint8_t kNack = 0x1F;
    static constexpr std::uint8_t kVersion = 0x22;
    static constexpr std::uint32_t kFlashBase = 0x08000000;

    explicit BootloaderEmulator(std::uint16_t flashKb = 128);

    BootloaderFaults faults;

    std::vector<std::uint8_t> flash;                   // 0xFF where erased
    std::vector<std::vector<std::uint8_t>> eraseLists; // pages of each page erase
    int initsSeen = 0;
    int massErases = 0;
    int writes = 0;
    std::vector<std::uint32_t> writeAddresses;
    std::vector<std::size_t> writeSizes;

private:
    enum class Expect { Command, ReadAddress, ReadCount, EraseList, WriteAddress, WriteData };

    void onBytes(std::span<const std::uint8_t> bytes) override;
    // The bootloader starts afresh, waiting for a command; the flash keeps what it holds.
    void onRestart() override
    {
        m_in.clear();
        m_expect = Expect::Command;
    }
    bool step();
    bool takeCommand();
    bool takeAddress(std::uint32_t &address);
    bool takeReadCount();
    bool takeEraseList();
    bool takeWriteData();
    void answer(std::vector<std::uint8_t> bytes, std::size_t consumed);
    void consume(std::size_t n) { m_in.erase(m_in.begin(), m_in.begin() + n); }
    std::uint8_t memoryAt(std::uint32_t address) const;

    std::uint16_t m_flashKb;
    std::vector<std::uint8_t> m_in;
    Expect m_expect = Expect::Command;
    std::uint32_t m_address = 0;
};

} // namespace atelion::test
