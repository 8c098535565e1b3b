/*
 * Runs a blocking download of an image to the panel over Modbus RTU. run checks the size, opens
 * the port on line-table entry 0, probes entry after entry until the panel answers, reopens on
 * entry 1 to synchronise, then sends the image block by block. Every write is taken from m_mirror,
 * a copy of registers 3900..4933: values are placed there first and then sent in slices. Labels
 * and percentages reach the caller through the hooks.
 */
#include "comm/download_session.h"

#include "comm/comm_labels.h"
#include "comm/modbus_frame.h"
#include "comm/port_open_failure.h"

#include <algorithm>
#include <cmath>

namespace atelion {

// Tenths are truncated: 1536 bytes gives 1 and 512 * 10 / 1024 = 5, so "1.5KB", while 1023 bytes
// gives "0.9KB".
std::string kilobyteText(std::size_t bytes)
{
    return std::to_string(bytes / 1024) + "." + std::to_string(bytes % 1024 * 10 / 1024) + "KB";
}

DownloadSession::DownloadSession(TQorCommDriver &port, SessionHooks hooks)
    : m_port(port), m_hooks(std::move(hooks))
{}

void DownloadSession::setLabel(const Message &text)
{
    m_label = text;
    if (m_hooks.onLabel) {
        m_hooks.onLabel(text);
    }
}

// Gives the caller's poll hook a turn before polling the port, so the caller's work runs inside
// each wait loop that calls this.
void DownloadSession::handleOneMessage()
{
    if (m_hooks.poll) {
        m_hooks.poll();
    }
    m_port.PollInput();
}

SessionResult DownloadSession::end(SessionOutcome outcome)
{
    return {outcome, m_label, {}, {}};
}

// RxCount is cleared on every reopen so bytes received under the previous line setting are not
// counted toward a reply.
bool DownloadSession::OpenComPort(int index)
{
    const LineEntry &e = kDownloadLineTable[index];
    m_port.SetLine(e.speed, e.dataBits, kDownloadParity, kDownloadStopBits);
    m_port.RxCount = 0;
    return m_port.Open();
}

SessionResult DownloadSession::run(std::span<const std::uint8_t> image)
{
    setLabel(labels::kReady);
    // Refused before the port is touched: nothing could be sent, and the percentage would divide
    // by the size.
    if (image.empty()) {
        setLabel(labels::kEmptyImage);
        return end(SessionOutcome::Failed);
    }
    if (image.size() > kMaxDownloadImageSize) {
        setLabel(labels::kImageTooLarge);
        return end(SessionOutcome::Failed);
    }
    if (!OpenComPort(0)) {
        setLabel(labels::kOpenFailed);
        return {SessionOutcome::Failed, m_label, portOpenFailureText(m_port),
                labels::kOpenFailedBoxTitle};
    }
    // When the stop hook ended the search, the result is Cancelled with its own label; otherwise
    // the label search left (search failed or open failed) is returned.
    if (!search()) {
        m_port.Close();
        if (m_hooks.stop) {
            setLabel(labels::kDownloadCancelled);
            return end(SessionOutcome::Cancelled);
        }
        return end(SessionOutcome::Failed);
    }
    if (!synchronise()) {
        return end(SessionOutcome::Failed); // the port stays open until the caller closes it
    }
    return transfer(image);
}

SessionResult DownloadSession::transfer(std::span<const std::uint8_t> image)
{
    // Progress 0 is sent before the first block and again after the loop; a listener such as the
    // terminal bar treats the second 0 as the end of the transfer.
    if (m_hooks.onProgress) {
        m_hooks.onProgress(0);
    }
    m_sent = 0;
    m_block = kFirstBlockNumber;
    do {
        if (!sendBlock(image)) {
            setLabel(labels::kTransferFailed);
            m_port.Close();
            return end(SessionOutcome::Failed);
        }
    } while (m_sent < image.size() && !m_hooks.stop);
    if (m_hooks.onProgress) {
        m_hooks.onProgress(0);
    }
    m_port.Close();
    if (m_sent < image.size()) {
        setLabel(labels::kDownloadCancelled);
        return end(SessionOutcome::Cancelled);
    }
    m_hooks.clock.sleepMs(kAfterDownloadMs);
    return end(SessionOutcome::Finished);
}

bool DownloadSession::search()
{
    setLabel(labels::kSearching);
    Message label = labels::kSearching;
    // Attempt k that fails reopens the port on entry k, so the 32 attempts use entries 0..31 once
    // each; the last attempt leaves the port open for run to close.
    for (int attempt = 1; attempt <= kSearchAttempts && !m_hooks.stop; ++attempt) {
        const std::vector<std::uint8_t> probe(kProbeLength, kProbeByte);
        const bool sent = m_port.Send(probe).ok();
        m_port.RxCount = 0;
        // The waits count from the moment the probe has left the wire: at 9600 baud the probe
        // alone outlasts them, and a panel at that speed could never be found.
        m_hooks.clock.sleep(wireTime(kProbeLength));
        int waits = 0;
        while (m_port.RxCount < kSearchReply.size() && waits < kSearchWaits) {
            m_hooks.clock.sleepMs(1);
            handleOneMessage();
            ++waits;
        }
        // The reply must be six bytes matching kSearchReply at the start of RxBuffer and arrive
        // before wait 18: one completed after 18 or 19 one-millisecond waits is rejected, as is
        // any reply to a probe that failed to send.
        if (sent && m_port.RxCount >= kSearchReply.size() && waits < kSearchLateWait &&
            std::equal(kSearchReply.begin(), kSearchReply.end(), m_port.RxBuffer.begin())) {
            return true;
        }
        if (attempt < kSearchAttempts) {
            m_port.Close();
            if (!OpenComPort(attempt)) {
                setLabel(labels::kOpenFailed);
                return false;
            }
            label.zh += ".";
            label.en += ".";
            setLabel(label);
        }
    }
    if (!m_hooks.stop) {
        setLabel(labels::kSearchFailed);
    }
    return false;
}

Clock::Duration DownloadSession::wireTime(std::size_t bytes) const
{
    const double seconds = wireSeconds(bytes, baudRate(m_port.Settings().speed));
    return Clock::Duration(static_cast<Clock::Duration::rep>(std::ceil(seconds * 1e6)));
}

bool DownloadSession::synchronise()
{
    setLabel(labels::kSyncStart);
    m_port.Close();
    if (!OpenComPort(kTransferLineEntry)) {
        setLabel(labels::kOpenFailed);
        return false;
    }
    m_hooks.clock.sleepMs(kSyncSettleMs);
    reg(kStatusRegister + stMark0) = kStatusMark0;
    reg(kStatusRegister + stMark1) = kStatusMark1;
    reg(kStatusRegister + stMark2) = kSyncMark2;
    reg(kStatusRegister + stPercent) = 0;
    if (!writeRegisters(kStatusRegister, kStatusRegisterCount)) {
        setLabel(labels::kSyncFailed);
        return false;
    }
    setLabel(labels::kSyncDone);
    m_hooks.clock.sleepMs(kAfterSyncMs);
    return true;
}

bool DownloadSession::sendBlock(std::span<const std::uint8_t> image)
{
    // File bytes land in the data area as little-endian register pairs; bytes past the end of
    // a short last block keep what the previous block left there.
    const std::size_t n = std::min(kDownloadBlockSize, image.size() - m_sent);
    // Example: image bytes 0x12, 0x34 make register 3910 read 0x3412. A 3000-byte image sends 2048
    // bytes, then 952, which fill registers 3910..4385; 4386..4933 still hold the first block's
    // tail, and all 1024 are written again.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t &r = reg(static_cast<std::uint16_t>(kDataRegister + i / 2));
        const std::uint16_t b = image[m_sent + i];
        r = (i % 2 == 0) ? static_cast<std::uint16_t>((r & 0xFF00) | b)
                         : static_cast<std::uint16_t>((r & 0x00FF) | (b << 8));
    }
    for (std::uint16_t j = 0; j < 10; ++j) {
        if (!writeRegisters(kDataRegister + j * kDataWriteQuantity, kDataWriteQuantity)) {
            return false;
        }
    }
    if (!writeRegisters(kDataRegister + 10 * kDataWriteQuantity, kDataTailQuantity)) {
        return false;
    }
    m_sent += n;
    const bool last = m_sent == image.size();
    // For a 3000-byte image the first block gives 204800 / 3000 = 68 % and the second 100 %.
    const int percent = static_cast<int>(m_sent * 100 / image.size());
    // The status block is cleared first so the offsets not set below (4 and 6..8) go out as zero
    // whatever the mirror held.
    std::fill_n(&reg(kStatusRegister), kStatusRegisterCount, std::uint16_t{0});
    reg(kStatusRegister + stMark0) = kStatusMark0;
    reg(kStatusRegister + stMark1) = kStatusMark1;
    reg(kStatusRegister + stMark2) = kBlockMark2;
    reg(kStatusRegister + stBlock) = m_block;
    reg(kStatusRegister + stLast) = last ? kLastBlockMark : 0;
    reg(kStatusRegister + stPercent) = static_cast<std::uint16_t>(percent);
    if (m_hooks.onProgress) {
        m_hooks.onProgress(percent);
    }
    if (!writeRegisters(kStatusRegister, kStatusRegisterCount)) {
        return false;
    }
    acknowledge();
    ++m_block;
    const std::string text = kilobyteText(m_sent) + " / " + kilobyteText(image.size());
    setLabel({text, text});
    handleOneMessage();
    m_hooks.clock.sleepMs(kBetweenBlocksMs);
    return true;
}

// The frame is built once from the mirror and resent unchanged; each try waits up to 30 × 2 ms for
// a reply, and every failed try, the last included, adds a 200 ms pause, so a dead line costs
// about 6 × 260 ms.
bool DownloadSession::writeRegisters(std::uint16_t start, std::uint16_t quantity)
{
    const std::vector<std::uint8_t> frame =
        modbus::writeRegistersRequest(kPanelSlave, start, std::span(&reg(start), quantity));
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        const bool sent = m_port.Send(frame).ok();
        m_port.RxCount = 0;
        for (int w = 0; w < kWriteReplyWaits && m_port.RxCount < modbus::kWriteReplySize; ++w) {
            m_hooks.clock.sleepMs(2);
            m_port.PollInput();
        }
        // Only bytes of this exchange count: the reply must be complete and carry its CRC.
        if (sent &&
            modbus::isWriteReply(frame, std::span(m_port.RxBuffer.data(), m_port.RxCount))) {
            return true;
        }
        m_hooks.clock.sleepMs(kWriteRetryPauseMs);
    }
    return false;
}

bool DownloadSession::sendReadRequest()
{
    m_port.RxCount = 0;
    return m_port.Send(modbus::readRegistersRequest(kPanelSlave, kStatusRegister, kAckReadQuantity))
        .ok();
}

bool DownloadSession::acceptReadReply()
{
    const auto values = modbus::parseReadReply(kPanelSlave, kAckReadQuantity,
                                               std::span(m_port.RxBuffer.data(), m_port.RxCount));
    if (!values) {
        return false;
    }
    std::copy(values->begin(), values->end(), &reg(kStatusRegister));
    return true;
}

// Setting 3900 to 0xFFFF in the mirror makes the loop run at least once; it stops once a read
// leaves 3900 at 0. A reply that parses but is non-zero ends only the inner wait, so each try
// costs up to 100 + 50 × 10 + 10 ms, about 3 s over five tries.
void DownloadSession::acknowledge()
{
    // An unanswered acknowledgement is not an error: the transfer goes on after the last try.
    reg(kStatusRegister) = kAckPending;
    for (int t = 0; t < kAckTries && reg(kStatusRegister) != 0; ++t) {
        m_hooks.clock.sleepMs(kAckPauseMs);
        sendReadRequest();
        for (int w = 0; w < kAckReplyWaits; ++w) {
            m_hooks.clock.sleepMs(10);
            handleOneMessage();
            if (acceptReadReply()) {
                break;
            }
        }
        m_hooks.clock.sleepMs(10);
    }
}

} // namespace atelion
