#pragma once

#include "comm/comm_constants.h"
#include "tests/support/emulated_peer.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

// The operator panel's side of the download: answers the search probe at one line setting and
// the Modbus register traffic at the transfer setting, and records what it received.
namespace atelion::test {

struct PanelFaults
{
    int probesIgnored = 0;                   // the first N probes get no answer
    std::optional<Duration> probeReplyAfter; // delay from probe to complete reply
    std::set<int> lostWriteReplies;          // write requests (0-based, all of them) unanswered
    int loseWriteRepliesFrom = -1;           // every write reply from this request on is lost
    std::set<int> badCrcWriteReplies;        // answered with a wrong CRC
    std::set<int> shortWriteReplies;         // answered with the first 6 bytes only
    enum class ReadReply { Normal, Silent, WrongSlave, WrongFunction, WrongCount, BadCrc };
    ReadReply readReply = ReadReply::Normal;
    int busyAcks = 0; // reads per block answered "not processed yet"
};

class PanelEmulator final : public EmulatedPeer
{
public:
    // Defaults: the probe is answered at entry 0 of the line table, the transfer at entry 1.
    PanelEmulator();
    PanelEmulator(LineSettings probeLine, LineSettings transferLine);

    PanelFaults faults;
    // Answer at any line settings (for a pseudo-terminal in another process, whose data bits and
    // parity cannot be seen from this side).
    bool anyLine = false;

    // What arrived: the status block and the 2048 data bytes at each status write.
    std::vector<std::array<std::uint16_t, kStatusRegisterCount>> statusBlocks;
    std::vector<std::vector<std::uint8_t>> dataBlocks;
    std::vector<std::vector<std::uint8_t>> writeFrames;
    int probesSeen = 0;
    int syncs = 0;
    int readRequests = 0;
    int badFrames = 0;

    // The data of every block, joined and cut to `size`.
    std::vector<std::uint8_t> receivedImage(std::size_t size) const;

    static LineSettings lineOfEntry(int entry);

private:
    void onBytes(std::span<const std::uint8_t> bytes) override;
    bool takeProbe();
    bool takeFrame();
    void handleWrite(const std::vector<std::uint8_t> &frame);
    void handleRead(const std::vector<std::uint8_t> &frame);

    LineSettings m_probeLine;
    LineSettings m_transferLine;
    std::vector<std::uint8_t> m_in;
    std::array<std::uint16_t, 65536> m_registers{};
    int m_writeIndex = 0;
    int m_busyLeft = 0;
};

} // namespace atelion::test
