/*
 * Plays the panel's side of a download over the bytes EmulatedPeer hands to onBytes. Incoming
 * bytes pile up in m_in, and each pass looks at the first byte to take a probe run, take a Modbus
 * frame addressed to kPanelSlave, or drop that byte. Write frames fill a 65536-register map, and a
 * write of the whole status block marked kBlockMark2 records the status and data registers into
 * statusBlocks and dataBlocks. The faults member shapes or suppresses each reply, which goes to
 * reply together with the request's length.
 */
#include "tests/support/panel_emulator.h"

#include "comm/modbus_frame.h"

#include <algorithm>

namespace atelion::test {

// Parity and stop bits are the same download constants for every entry, and flow control is off;
// only speed and data bits come from the table, so entry must be a valid index into
// kDownloadLineTable.
LineSettings PanelEmulator::lineOfEntry(int entry)
{
    const LineEntry &e = kDownloadLineTable[entry];
    return {e.speed, e.dataBits, kDownloadParity, kDownloadStopBits, hhNONE, shNONE};
}

PanelEmulator::PanelEmulator() : PanelEmulator(lineOfEntry(0), lineOfEntry(kTransferLineEntry)) {}

PanelEmulator::PanelEmulator(LineSettings probeLine, LineSettings transferLine)
    : m_probeLine(probeLine), m_transferLine(transferLine)
{}

// Blocks are joined in arrival order; a size beyond the bytes received leaves the image shorter,
// never padded.
std::vector<std::uint8_t> PanelEmulator::receivedImage(std::size_t size) const
{
    std::vector<std::uint8_t> image;
    for (const auto &block : dataBlocks) {
        image.insert(image.end(), block.begin(), block.end());
    }
    image.resize(std::min(size, image.size()));
    return image;
}

void PanelEmulator::onBytes(std::span<const std::uint8_t> bytes)
{
    // With anyLine set, both roles apply, so a probe byte and the panel's slave address are
    // recognised whatever m_line holds.
    const bool probeLine = anyLine || m_line == m_probeLine;
    const bool transferLine = anyLine || m_line == m_transferLine;
    if (!probeLine && !transferLine) {
        return; // at a foreign speed or framing everything is noise
    }
    m_in.insert(m_in.end(), bytes.begin(), bytes.end());
    // A false return means the item at the head is still incomplete; its bytes stay in m_in and
    // parsing resumes when more arrive.
    while (!m_in.empty()) {
        if (probeLine && m_in.front() == kProbeByte) {
            if (!takeProbe()) {
                return;
            }
        } else if (transferLine && m_in.front() == kPanelSlave) {
            if (!takeFrame()) {
                return;
            }
        } else {
            // Stray bytes are skipped one at a time, so a probe or frame that starts after garbage
            // is still found.
            m_in.erase(m_in.begin());
        }
    }
}

bool PanelEmulator::takeProbe()
{
    if (m_in.size() < kProbeLength) {
        return false;
    }
    // A run that is not all kProbeByte loses only its first byte, so a real probe starting further
    // on is still recognised.
    if (!std::all_of(m_in.begin(), m_in.begin() + kProbeLength,
                     [](std::uint8_t b) { return b == kProbeByte; })) {
        m_in.erase(m_in.begin());
        return true;
    }
    m_in.erase(m_in.begin(), m_in.begin() + kProbeLength);
    // Post-increment: with probesIgnored = 2, probes 0 and 1 are counted but unanswered, and the
    // third gets kSearchReply.
    if (probesSeen++ < faults.probesIgnored) {
        return true;
    }
    reply({kSearchReply.begin(), kSearchReply.end()}, kProbeLength, faults.probeReplyAfter);
    return true;
}

bool PanelEmulator::takeFrame()
{
    if (m_in.size() < 8) {
        return false;
    }
    // Length comes from the function code: a read-holding request is a fixed 8 bytes, and a
    // write-multiple carries its byte count at offset 6, so 4 registers give a count of 8 and a
    // 17-byte frame. The 8-byte wait above makes m_in[6] readable.
    std::size_t size = 0;
    if (m_in[1] == modbus::kFunctionWriteMultiple) {
        size = 9u + m_in[6];
    } else if (m_in[1] == modbus::kFunctionReadHolding) {
        size = 8;
    } else {
        m_in.erase(m_in.begin());
        return true;
    }
    if (m_in.size() < size) {
        return false;
    }
    const std::vector<std::uint8_t> frame(m_in.begin(), m_in.begin() + size);
    m_in.erase(m_in.begin(), m_in.begin() + size);
    // A frame with a bad CRC is consumed whole and counted, with no reply, rather than
    // resynchronised byte by byte.
    if (!modbus::crcMatches(frame)) {
        ++badFrames;
        return true;
    }
    if (frame[1] == modbus::kFunctionWriteMultiple) {
        handleWrite(frame);
    } else {
        handleRead(frame);
    }
    return true;
}

void PanelEmulator::handleWrite(const std::vector<std::uint8_t> &frame)
{
    // Every write frame takes an index, including ones left unanswered, so the indexes in
    // PanelFaults follow request order.
    const int index = m_writeIndex++;
    writeFrames.push_back(frame);
    const std::uint16_t start = static_cast<std::uint16_t>(frame[2] << 8 | frame[3]);
    const std::uint16_t quantity = static_cast<std::uint16_t>(frame[4] << 8 | frame[5]);
    // The bound stops before the CRC if quantity claims more registers than the frame holds; the
    // uint16 cast wraps addresses at 65536.
    for (std::uint16_t i = 0; i < quantity && 7u + 2 * i + 1 < frame.size() - 2; ++i) {
        m_registers[static_cast<std::uint16_t>(start + i)] =
            static_cast<std::uint16_t>(frame[7 + 2 * i] << 8 | frame[8 + 2 * i]);
    }
    // Only a write of exactly the whole status block is interpreted; its second mark word tells a
    // sync from a data block.
    if (start == kStatusRegister && quantity == kStatusRegisterCount) {
        const std::uint16_t mark = m_registers[kStatusRegister + stMark2];
        if (mark == kSyncMark2) {
            ++syncs;
        } else if (mark == kBlockMark2) {
            std::array<std::uint16_t, kStatusRegisterCount> status{};
            std::copy_n(&m_registers[kStatusRegister], kStatusRegisterCount, status.begin());
            std::vector<std::uint8_t> data;
            // Registers are unpacked low byte first, the reverse of the wire order: register value
            // 0x1234 yields bytes 0x34, 0x12.
            for (int r = 0; r < kDataRegisterCount; ++r) {
                const std::uint16_t v = m_registers[kDataRegister + r];
                data.push_back(static_cast<std::uint8_t>(v & 0xFF));
                data.push_back(static_cast<std::uint8_t>(v >> 8));
            }
            // A status block written again (its reply was lost) is the same block.
            if (!statusBlocks.empty() && statusBlocks.back()[stBlock] == status[stBlock]) {
                statusBlocks.back() = status;
                dataBlocks.back() = std::move(data);
            } else {
                statusBlocks.push_back(status);
                dataBlocks.push_back(std::move(data));
            }
            // Each new or repeated block rearms the number of status reads that will still see it
            // unprocessed.
            m_busyLeft = faults.busyAcks;
        }
    }

    // lostWriteReplies names single requests, while loseWriteRepliesFrom, when not -1, silences
    // that request and every later one.
    const bool lost = faults.lostWriteReplies.count(index) ||
                      (faults.loseWriteRepliesFrom >= 0 && index >= faults.loseWriteRepliesFrom);
    if (lost) {
        return;
    }
    // The reply echoes slave, function, start and quantity, 6 bytes, and the CRC brings it to 8.
    // answer[7] is the second CRC byte, and a short reply keeps the 6 bytes without any CRC.
    std::vector<std::uint8_t> answer(frame.begin(), frame.begin() + 6);
    modbus::appendCrc(answer);
    if (faults.badCrcWriteReplies.count(index)) {
        answer[7] ^= 0x5A;
    }
    if (faults.shortWriteReplies.count(index)) {
        answer.resize(6);
    }
    reply(std::move(answer), frame.size());
}

void PanelEmulator::handleRead(const std::vector<std::uint8_t> &frame)
{
    // Counted even when the reply is Silent.
    ++readRequests;
    using R = PanelFaults::ReadReply;
    if (faults.readReply == R::Silent) {
        return;
    }
    const std::uint16_t start = static_cast<std::uint16_t>(frame[2] << 8 | frame[3]);
    const std::uint16_t quantity = static_cast<std::uint16_t>(frame[4] << 8 | frame[5]);
    // Reading the status block tells whether the panel has stored the last block.
    if (start == kStatusRegister) {
        // While m_busyLeft > 0 the status register keeps its written value; afterwards its first
        // register is zeroed before the answer is built. With busyAcks = 2, the third status read
        // sees 0.
        if (m_busyLeft > 0) {
            --m_busyLeft;
        } else {
            m_registers[kStatusRegister] = 0;
        }
    }
    // The byte count is 2 * quantity cut to one byte; register values go out high byte first.
    std::vector<std::uint8_t> answer{kPanelSlave, modbus::kFunctionReadHolding,
                                     static_cast<std::uint8_t>(2 * quantity)};
    for (std::uint16_t i = 0; i < quantity; ++i) {
        const std::uint16_t v = m_registers[static_cast<std::uint16_t>(start + i)];
        answer.push_back(static_cast<std::uint8_t>(v >> 8));
        answer.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    // These faults change a header field before the CRC is appended, so the frame still checks;
    // BadCrc instead flips the last CRC byte afterwards.
    switch (faults.readReply) {
    case R::WrongSlave:
        answer[0] = 0x01;
        break;
    case R::WrongFunction:
        answer[1] = 0x04;
        break;
    case R::WrongCount:
        answer[2] = 4;
        break;
    default:
        break;
    }
    modbus::appendCrc(answer);
    if (faults.readReply == R::BadCrc) {
        answer.back() ^= 0x33;
    }
    reply(std::move(answer), frame.size());
}

} // namespace atelion::test
