/*
 * Emulates the bootloader's serial protocol as a state machine over the bytes the driver sends.
 * onBytes appends input to m_in and runs step, which dispatches on m_expect to one handler. A
 * handler either returns false and leaves an incomplete frame in place, or consumes one frame,
 * queues ACK or NACK through answer and sets the next stage. An accepted command opens an address,
 * count, erase-list or data stage, and the last stage of each path returns to Expect::Command. The
 * flash vector starts at 0xFF, and erases and writes change it and fill the counters the tests
 * inspect.
 */
#include "tests/support/bootloader_emulator.h"

#include <algorithm>

namespace atelion::test {
namespace {

// memoryAt serves the flash size in KB here, low byte at this address and high byte at the next;
// takeAddress accepts it only for reads.
constexpr std::uint32_t kFlashSizeRegister = 0x1FFFF7E0;
// Get answers with the protocol version and the commands this bootloader knows.
const std::vector<std::uint8_t> kCommands = {0x00, 0x01, 0x02, 0x11, 0x21, 0x31,
                                             0x43, 0x63, 0x73, 0x82, 0x92};

// XOR of all bytes, 0 for an empty span; for example 08 00 01 00 gives 0x09.
std::uint8_t xorOf(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (const std::uint8_t b : bytes) {
        x ^= b;
    }
    return x;
}

} // namespace

// For example, the default 128 KB gives 131072 bytes, all erased (0xFF).
BootloaderEmulator::BootloaderEmulator(std::uint16_t flashKb)
    : flash(std::size_t(flashKb) * 1024, 0xFF), m_flashKb(flashKb)
{}

void BootloaderEmulator::onBytes(std::span<const std::uint8_t> bytes)
{
    // Bytes are dropped, not buffered, so clearing the fault later does not make them get
    // answered.
    if (faults.silent) {
        return;
    }
    m_in.insert(m_in.end(), bytes.begin(), bytes.end());
    // Each true return consumed at least one byte, so the loop ends once the buffer is empty or a
    // handler waits for more input.
    while (!m_in.empty() && step()) {
    }
}

// The consumed count doubles as the request size, which reply uses to time the answer after the
// request has crossed the wire.
void BootloaderEmulator::answer(std::vector<std::uint8_t> bytes, std::size_t consumed)
{
    consume(consumed);
    reply(std::move(bytes), consumed);
}

bool BootloaderEmulator::step()
{
    switch (m_expect) {
    case Expect::Command:
        return takeCommand();
    case Expect::ReadAddress:
    case Expect::WriteAddress: {
        std::uint32_t address = 0;
        if (!takeAddress(address)) {
            return false;
        }
        return true;
    }
    case Expect::ReadCount:
        return takeReadCount();
    case Expect::EraseList:
        return takeEraseList();
    case Expect::WriteData:
        return takeWriteData();
    }
    return false;
}

bool BootloaderEmulator::takeCommand()
{
    // A 0x7F between commands is the start of a new session (the board was reset).
    if (m_in[0] == 0x7F) {
        ++initsSeen;
        answer({faults.nackInit ? kNack : kAck}, 1);
        return true;
    }
    if (m_in.size() < 2) {
        return false;
    }
    const std::uint8_t command = m_in[0];
    // A command is a code followed by its complement, such as 0x11 0xEE; a bad complement or an
    // unlisted code gets NACK and the state stays Command.
    if ((command ^ m_in[1]) != 0xFF ||
        std::find(kCommands.begin(), kCommands.end(), command) == kCommands.end()) {
        answer({kNack}, 2);
        return true;
    }
    switch (command) {
    case 0x00: {
        // ACK, the code count (kCommands.size(), here 11), the version, the codes themselves, then
        // ACK.
        std::vector<std::uint8_t> r{kAck, static_cast<std::uint8_t>(kCommands.size()), kVersion};
        r.insert(r.end(), kCommands.begin(), kCommands.end());
        r.push_back(kAck);
        answer(std::move(r), 2);
        break;
    }
    case 0x02:
        answer({kAck, 1, 0x04, 0x10, kAck}, 2);
        break;
    case 0x11:
        answer({kAck}, 2);
        m_expect = Expect::ReadAddress;
        break;
    case 0x43:
        answer({kAck}, 2);
        m_expect = Expect::EraseList;
        break;
    case 0x31:
        answer({kAck}, 2);
        m_expect = Expect::WriteAddress;
        break;
    // Codes listed by Get but not handled above are refused here.
    default:
        answer({kNack}, 2);
        break;
    }
    return true;
}

bool BootloaderEmulator::takeAddress(std::uint32_t &address)
{
    // Four big-endian address bytes and their XOR; for example 08 00 01 00 09 gives 0x08000100.
    if (m_in.size() < 5) {
        return false;
    }
    address = std::uint32_t(m_in[0]) << 24 | std::uint32_t(m_in[1]) << 16 |
              std::uint32_t(m_in[2]) << 8 | m_in[3];
    const bool reading = m_expect == Expect::ReadAddress;
    const bool inFlash = address >= kFlashBase && address < kFlashBase + flash.size();
    const bool valid = xorOf(std::span(m_in).first(4)) == m_in[4] &&
                       (inFlash || (reading && address == kFlashSizeRegister));
    // A refused address returns to Command, so the read or write it began is abandoned.
    if (!valid) {
        m_expect = Expect::Command;
        answer({kNack}, 5);
        return true;
    }
    m_address = address;
    m_expect = reading ? Expect::ReadCount : Expect::WriteData;
    answer({kAck}, 5);
    return true;
}

std::uint8_t BootloaderEmulator::memoryAt(std::uint32_t address) const
{
    if (address >= kFlashSizeRegister && address < kFlashSizeRegister + 2) {
        return static_cast<std::uint8_t>(address == kFlashSizeRegister ? m_flashKb & 0xFF
                                                                       : m_flashKb >> 8);
    }
    if (address >= kFlashBase && address < kFlashBase + flash.size()) {
        return flash[address - kFlashBase];
    }
    return 0xFF;
}

bool BootloaderEmulator::takeReadCount()
{
    if (m_in.size() < 2) {
        return false;
    }
    m_expect = Expect::Command;
    // The count byte N with its complement asks for N+1 bytes; 0xFF 0x00 gives 256, and the 32-bit
    // loop index keeps i <= 255 from wrapping.
    if ((m_in[0] ^ m_in[1]) != 0xFF) {
        answer({kNack}, 2);
        return true;
    }
    std::vector<std::uint8_t> r{kAck};
    for (std::uint32_t i = 0; i <= m_in[0]; ++i) {
        r.push_back(memoryAt(m_address + i));
    }
    answer(std::move(r), 2);
    return true;
}

bool BootloaderEmulator::takeEraseList()
{
    if (m_in.size() < 2) {
        return false;
    }
    const std::uint8_t n = m_in[0];
    // Only the first byte is tested; both bytes are consumed.
    if (n == 0xFF) { // mass erase: 0xFF, 0x00
        ++massErases;
        std::fill(flash.begin(), flash.end(), 0xFF);
        m_expect = Expect::Command;
        answer({kAck}, 2);
        return true;
    }
    // N, then N+1 page numbers, then a checksum: N+3 bytes, for example 4 bytes when N is 1.
    const std::size_t size = std::size_t(n) + 3;
    if (m_in.size() < size) {
        return false;
    }
    m_expect = Expect::Command;
    const std::span<const std::uint8_t> pages(m_in.data() + 1, std::size_t(n) + 1);
    const bool pagesExist = std::all_of(pages.begin(), pages.end(), [&](std::uint8_t p) {
        // A 1 KB page fits when its end is within flash: pages 0 to 127 for 128 KB.
        return std::size_t(p + 1) * 1024 <= flash.size();
    });
    // A refused list erases nothing and is not recorded.
    if (xorOf(std::span(m_in).first(size - 1)) != m_in[size - 1] || !pagesExist) {
        answer({kNack}, size);
        return true;
    }
    eraseLists.emplace_back(pages.begin(), pages.end());
    for (const std::uint8_t p : pages) {
        std::fill_n(flash.begin() + std::size_t(p) * 1024, 1024, std::uint8_t{0xFF});
    }
    answer({kAck}, size);
    return true;
}

bool BootloaderEmulator::takeWriteData()
{
    const std::size_t size = std::size_t(m_in[0]) + 3;
    if (m_in.size() < size) {
        return false;
    }
    m_expect = Expect::Command;
    const std::size_t n = std::size_t(m_in[0]) + 1;
    const std::size_t offset = m_address - kFlashBase;
    // Every data frame is counted, refused ones too, so nackWrite matches frame order, and since
    // the index only grows the NACK happens once.
    const int index = writes++;
    const bool fits = offset + n <= flash.size();
    // The target must still read 0xFF, so a second write without an erase is refused, as is a
    // write past the end of flash.
    const bool erased = fits && std::all_of(flash.begin() + offset, flash.begin() + offset + n,
                                            [](std::uint8_t b) { return b == 0xFF; });
    if (xorOf(std::span(m_in).first(size - 1)) != m_in[size - 1] || !erased ||
        index == faults.nackWrite) {
        answer({kNack}, size);
        return true;
    }
    // Only accepted writes change flash and appear in writeAddresses and writeSizes.
    std::copy_n(m_in.begin() + 1, n, flash.begin() + offset);
    writeAddresses.push_back(m_address);
    writeSizes.push_back(n);
    answer({kAck}, size);
    return true;
}

} // namespace atelion::test
