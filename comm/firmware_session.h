#pragma once

#include "comm/serial_port.h"
#include "comm/session.h"

#include <cstdint>
#include <span>
#include <vector>

// The firmware upgrade through the panel's ROM bootloader (STM32 USART bootloader, AN3155):
// a state machine driven by a 3 ms reply tick and a 1000 ms idle tick of the caller's clock.
namespace atelion {

// The erase list of an image: c = size div 1024, then pages 0..c, then their XOR with c.
std::vector<std::uint8_t> eraseList(std::size_t imageSize);

// One write of up to 256 bytes: N-1, the bytes, then the XOR of N-1 and every byte.
std::vector<std::uint8_t> dataBlockFrame(std::span<const std::uint8_t> bytes);

// A 32-bit address high byte first, then the XOR of its four bytes.
std::vector<std::uint8_t> addressFrame(std::uint32_t address);

class FirmwareSession
{
public:
    FirmwareSession(TQorCommDriver &port, SessionHooks hooks);

    // Uses the driver's port; the line settings are the bootloader's (115200 8E1).
    SessionResult run(std::span<const std::uint8_t> image);

private:
    enum class Step { Waiting, Finished, Refused };

    // One attempt: open, reset into the bootloader, then the reply and idle timers until done.
    SessionResult attempt(bool &timedOut);
    SessionResult runTimers(bool &timedOut);
    // No accepted step for too long, or a send that failed: this attempt ends.
    SessionResult lineFailed(bool &timedOut);
    Step replyTick();
    Step accept(std::span<const std::uint8_t> r);
    void sendDataBlock();
    void finish();
    void send(std::span<const std::uint8_t> bytes);
    void setLabel(const Message &text);
    void setProgress(int percent);

    TQorCommDriver &m_port;
    SessionHooks m_hooks;
    std::span<const std::uint8_t> m_image;
    int m_state = 1;
    int m_idle = 0;
    bool m_sendFailed = false; // in this attempt
    std::uint32_t m_address = 0;
    std::size_t m_offset = 0;
    std::size_t m_remaining = 0;
    Message m_label;
};

} // namespace atelion
