/*
 * Upgrades the panel's firmware through its serial bootloader as a state machine paced by two
 * timers. run refuses empty or oversized images and makes up to three attempts; each opens the
 * port at 115200 baud, 8 bits, even parity, pulses DTR and RTS, sends the init byte and hands over
 * to runTimers. Every 3 ms the reply tick waits for the current state's byte count, then accept
 * checks the reply, sends the next command and advances m_state; every second the idle tick counts
 * time without progress.
 */
#include "comm/firmware_session.h"

#include "comm/comm_constants.h"
#include "comm/comm_labels.h"
#include "comm/port_open_failure.h"

#include <algorithm>
#include <array>

namespace atelion {
namespace {

using std::chrono::milliseconds;

// Bytes each state waits for before it looks at the reply (index = state).
constexpr std::array<std::uint16_t, 12> kReplyBytes = {0, 1, 15, 5, 1, 1, 5, 1, 1, 1, 1, 1};

// AN3155 commands, each followed by its complement.
constexpr std::array<std::uint8_t, 2> kGet = {0x00, 0xFF};
constexpr std::array<std::uint8_t, 2> kGetId = {0x02, 0xFD};
constexpr std::array<std::uint8_t, 2> kReadMemory = {0x11, 0xEE};
constexpr std::array<std::uint8_t, 2> kReadFourBytes = {0x03, 0xFC};
constexpr std::array<std::uint8_t, 2> kErase = {0x43, 0xBC};
constexpr std::array<std::uint8_t, 2> kWriteMemory = {0x31, 0xCE};
constexpr std::uint8_t kGetCommandCount = 11;

} // namespace

// The first byte c is the number of whole pages in the image; pages 0..c follow, then the XOR of
// all. A 3000-byte image gives c = 2 and {2, 0, 1, 2, 1}; run's size check keeps c at most 254.
std::vector<std::uint8_t> eraseList(std::size_t imageSize)
{
    const auto c = static_cast<std::uint8_t>(imageSize / kFlashPageSize);
    std::vector<std::uint8_t> list{c};
    std::uint8_t x = c;
    for (int page = 0; page <= c; ++page) {
        list.push_back(static_cast<std::uint8_t>(page));
        x ^= static_cast<std::uint8_t>(page);
    }
    list.push_back(x);
    return list;
}

// The count byte is the length minus one (255 for 256 bytes) and the last byte is the XOR of it
// and the data; sendDataBlock always passes at least one byte.
std::vector<std::uint8_t> dataBlockFrame(std::span<const std::uint8_t> bytes)
{
    const auto n1 = static_cast<std::uint8_t>(bytes.size() - 1);
    std::vector<std::uint8_t> frame{n1};
    std::uint8_t x = n1;
    for (const std::uint8_t b : bytes) {
        frame.push_back(b);
        x ^= b;
    }
    frame.push_back(x);
    return frame;
}

// Four address bytes, most significant first, then their XOR: kFlashBase 0x08000000 gives {0x08,
// 0x00, 0x00, 0x00, 0x08}.
std::vector<std::uint8_t> addressFrame(std::uint32_t address)
{
    std::vector<std::uint8_t> frame;
    std::uint8_t x = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<std::uint8_t>(address >> shift));
        x ^= frame.back();
    }
    frame.push_back(x);
    return frame;
}

FirmwareSession::FirmwareSession(TQorCommDriver &port, SessionHooks hooks)
    : m_port(port), m_hooks(std::move(hooks))
{}

void FirmwareSession::setLabel(const Message &text)
{
    m_label = text;
    if (m_hooks.onLabel) {
        m_hooks.onLabel(text);
    }
}

void FirmwareSession::setProgress(int percent)
{
    if (m_hooks.onProgress) {
        m_hooks.onProgress(percent);
    }
}

void FirmwareSession::send(std::span<const std::uint8_t> bytes)
{
    // Bytes that did not all go out leave the bootloader reading the rest of the stream out of
    // step, and it may then acknowledge something else: nothing more is sent in this attempt,
    // which ends at the next tick.
    if (!m_sendFailed && !m_port.Send(bytes.data(), bytes.size()).ok()) {
        m_sendFailed = true;
    }
}

SessionResult FirmwareSession::run(std::span<const std::uint8_t> image)
{
    setLabel(labels::kFirmwareReady);
    // Refused before anything is sent: an empty image would erase page 0 and then announce a
    // block that never comes; 255 pages and more read as a mass erase.
    if (image.empty()) {
        setLabel(labels::kFirmwareEmpty);
        return {SessionOutcome::Failed, m_label, {}, {}};
    }
    // Whole pages above 254 are refused: 261119 bytes give 254 and pass, and eraseList then lists
    // pages 0..254; 261120 bytes give 255.
    if (image.size() / kFlashPageSize > kMaxErasePageCount) {
        setLabel(labels::kFirmwareTooLarge);
        return {SessionOutcome::Failed, m_label, {}, {}};
    }
    m_image = image;
    SessionResult result;
    // Only a timed-out attempt is repeated; success, refusal, cancellation or a port that will not
    // open ends the loop, and the last attempt's result is returned.
    for (int attempts = 0; attempts < kFirmwareAttempts; ++attempts) {
        bool timedOut = false;
        result = attempt(timedOut);
        if (!timedOut) {
            break;
        }
    }
    return result;
}

SessionResult FirmwareSession::attempt(bool &timedOut)
{
    m_port.SetLine(br115200, db8BITS, ptEVEN, sb1BITS);
    m_port.RxCount = 0;
    if (!m_port.Open()) {
        return {SessionOutcome::Failed, m_label, portOpenFailureText(m_port),
                labels::kPortErrorBoxTitle};
    }
    // Reset into the bootloader: both lines up, then DTR down.
    m_port.SetDtrLine(true);
    m_port.SetRtsLine(true);
    m_hooks.clock.sleepMs(kResetPulseMs);
    m_port.SetDtrLine(false);
    m_hooks.clock.sleepMs(kResetPulseMs);

    m_sendFailed = false;
    const std::array<std::uint8_t, 1> init = {kBootInit};
    send(init);
    m_port.RxCount = 0;
    setLabel(labels::kLookingForDevice);
    // Starting the idle count at 2 gives the first reply about four idle ticks before the limit of
    // 6; each accepted step resets it to 0 and so allows six.
    m_idle = kIdleStartCount;
    m_state = 1;
    return runTimers(timedOut);
}

SessionResult FirmwareSession::runTimers(bool &timedOut)
{
    Clock &clock = m_hooks.clock;
    Clock::Duration nextReply = clock.now() + milliseconds(kReplyTickMs);
    Clock::Duration nextIdle = clock.now() + milliseconds(kIdleTickMs);
    for (;;) {
        if (m_hooks.stop) {
            m_port.Close();
            setProgress(0);
            setLabel(labels::kFirmwareCancelled);
            return {SessionOutcome::Cancelled, m_label, {}, {}};
        }
        const Clock::Duration next = std::min(nextReply, nextIdle);
        if (const Clock::Duration now = clock.now(); next > now) {
            clock.sleep(next - now);
        }
        const Clock::Duration now = clock.now();
        if (m_sendFailed) {
            return lineFailed(timedOut);
        }
        if (now >= nextReply) {
            // Like a window timer: ticks that were missed are not made up.
            nextReply = std::max(nextReply + milliseconds(kReplyTickMs), now);
            const Step step = replyTick();
            if (step == Step::Finished) {
                return {SessionOutcome::Finished, m_label, {}, {}};
            }
            if (step == Step::Refused) {
                m_port.Close();
                return {SessionOutcome::Failed, m_label, {}, {}};
            }
        }
        if (now >= nextIdle) {
            nextIdle += milliseconds(kIdleTickMs);
            if (++m_idle >= kIdleLimit) {
                return lineFailed(timedOut);
            }
        }
    }
}

// Setting timedOut is what lets run try again, up to kFirmwareAttempts in all.
SessionResult FirmwareSession::lineFailed(bool &timedOut)
{
    m_state = 1;
    setProgress(0);
    setLabel(labels::kConnectFailed);
    m_port.Close();
    timedOut = true;
    return {SessionOutcome::Failed, m_label, {}, {}};
}

FirmwareSession::Step FirmwareSession::replyTick()
{
    m_port.PollInput();
    if (m_hooks.poll) {
        m_hooks.poll();
    }
    // kReplyBytes gives the bytes each state waits for, such as 15 for state 2, whose check reads
    // r[14]. Everything received so far, extra bytes included, is copied and RxCount cleared, so
    // the next state's reply is counted from zero.
    if (m_port.RxCount < kReplyBytes[m_state]) {
        return Step::Waiting;
    }
    const std::vector<std::uint8_t> r(m_port.RxBuffer.begin(),
                                      m_port.RxBuffer.begin() + m_port.RxCount);
    m_port.RxCount = 0;
    return accept(r);
}

FirmwareSession::Step FirmwareSession::accept(std::span<const std::uint8_t> r)
{
    // ack tests the first byte; state 1 instead looks at the last byte received.
    const bool ack = r[0] == kBootAck;
    switch (m_state) {
    case 1:
        // Without a trailing acknowledgement the state stays 1 and only the label changes; the
        // idle tick then ends the attempt.
        if (r.back() != kBootAck) {
            setLabel(labels::kNoCommunication);
            return Step::Waiting;
        }
        send(kGet);
        setLabel(labels::kConnected);
        break;
    case 2: {
        // Checks the Get reply by position: acknowledgement, command count 11, r[3] equal to 0 and
        // a final acknowledgement at r[14]. The version byte r[2] is shown by nibbles, so 0x22
        // gives "Boot:2.2".
        if (!(ack && r[1] == kGetCommandCount && r[3] == 0x00 && r[14] == kBootAck)) {
            return Step::Waiting;
        }
        send(kGetId);
        const std::string boot =
            "Boot:" + std::to_string(r[2] >> 4) + "." + std::to_string(r[2] & 0x0F);
        setLabel({boot, boot});
        break;
    }
    case 3:
        if (!(ack && r[1] == 1 && r[4] == kBootAck)) {
            return Step::Waiting;
        }
        send(kReadMemory);
        break;
    case 4:
        if (!ack) {
            return Step::Waiting;
        }
        send(addressFrame(kFlashSizeAddress));
        break;
    case 5:
        if (!ack) {
            return Step::Waiting;
        }
        send(kReadFourBytes);
        break;
    case 6: {
        if (!ack) {
            return Step::Waiting;
        }
        // The flash size register holds kilobytes, little-endian. An image that does not fit
        // is refused before anything is erased.
        const std::size_t flashBytes = std::size_t(r[1] | r[2] << 8) * 1024;
        // Example: size bytes 0x80, 0x00 mean 128 KB, 131072 bytes. Refused returns through
        // runTimers, which closes the port without a retry.
        if (m_image.size() > flashBytes) {
            setLabel(labels::kFirmwareExceedsFlash);
            return Step::Refused;
        }
        send(kErase);
        break;
    }
    case 7:
        if (!ack) {
            return Step::Waiting;
        }
        m_address = kFlashBase;
        m_offset = 0;
        m_remaining = m_image.size();
        send(eraseList(m_image.size()));
        setLabel(labels::kErasing);
        break;
    case 8:
        if (!ack) {
            return Step::Waiting;
        }
        send(kWriteMemory);
        break;
    case 9:
        if (!ack) {
            return Step::Waiting;
        }
        send(addressFrame(m_address));
        break;
    case 10:
        if (!ack) {
            return Step::Waiting;
        }
        sendDataBlock();
        m_idle = 0;
        // After a block the machine returns to state 8 for another write command, or goes to 11 to
        // await the last block's acknowledgement; it does not fall through to the common advance.
        m_state = m_remaining > 0 ? 8 : 11;
        return Step::Waiting;
    case 11:
        if (!ack) {
            return Step::Waiting;
        }
        finish();
        return Step::Finished;
    default:
        return Step::Waiting;
    }
    m_idle = 0;
    ++m_state;
    return Step::Waiting;
}

void FirmwareSession::sendDataBlock()
{
    // Blocks are at most 256 bytes: a 1000-byte image goes as 256, 256, 256 and 232, reported as
    // 25, 51, 76 and 100 %.
    const std::size_t n = std::min(m_remaining, kFirmwareBlockSize);
    const std::vector<std::uint8_t> frame = dataBlockFrame(m_image.subspan(m_offset, n));
    // Three writes, as the bootloader reads them: count, data, checksum.
    send(std::span(frame).first(1));
    send(std::span(frame).subspan(1, n));
    send(std::span(frame).last(1));
    m_remaining -= n;
    m_address += static_cast<std::uint32_t>(n);
    m_offset += n;
    const int percent = static_cast<int>(m_offset * 100 / m_image.size());
    setProgress(percent);
    const std::string text = "写进度: " + std::to_string(percent) + "%";
    setLabel({text, "Write progress: " + std::to_string(percent) + "%"});
}

// Resets state and idle for the next use and sets progress back to 0, then raises DTR and, after
// 50 ms, drops RTS before closing.
void FirmwareSession::finish()
{
    m_idle = 0;
    m_state = 1;
    setProgress(0);
    setLabel(labels::kUploadDone);
    m_port.SetDtrLine(true);
    m_hooks.clock.sleepMs(kFinishPulseMs);
    m_port.SetRtsLine(false);
    m_port.Close();
}

} // namespace atelion
