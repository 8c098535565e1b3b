#pragma once

#include "comm/comm_constants.h"
#include "comm/serial_port.h"
#include "comm/session.h"

#include <array>
#include <span>
#include <string>

// The download of an image file to the panel: search over the line table, synchronise, then
// 2048-byte blocks as Modbus register writes with acknowledgement polling. Blocking; runs on
// the caller's thread with the caller's clock.
namespace atelion {

// "%d.%dKB": whole kilobytes and tenths of the rest.
std::string kilobyteText(std::size_t bytes);

class DownloadSession
{
public:
    DownloadSession(TQorCommDriver &port, SessionHooks hooks);

    SessionResult run(std::span<const std::uint8_t> image);

    // The register mirror 3900..4933, by offset from 3900.
    const std::array<std::uint16_t, kMirrorSize> &mirror() const { return m_mirror; }

private:
    bool OpenComPort(int index);
    bool search();
    bool synchronise();
    SessionResult transfer(std::span<const std::uint8_t> image);
    bool sendBlock(std::span<const std::uint8_t> image);
    bool writeRegisters(std::uint16_t start, std::uint16_t quantity);
    bool sendReadRequest();
    bool acceptReadReply();
    void acknowledge();
    void handleOneMessage();
    Clock::Duration wireTime(std::size_t bytes) const;
    void setLabel(const Message &text);
    SessionResult end(SessionOutcome outcome);
    std::uint16_t &reg(std::uint16_t number) { return m_mirror[number - kMirrorFirst]; }

    TQorCommDriver &m_port;
    SessionHooks m_hooks;
    std::array<std::uint16_t, kMirrorSize> m_mirror{};
    Message m_label;
    std::size_t m_sent = 0;
    std::uint16_t m_block = kFirstBlockNumber;
};

} // namespace atelion
