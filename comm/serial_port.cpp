/*
 * Implements TQorCommDriver over a SerialDevice and a Clock. Line settings are stored in
 * m_settings and pushed to the device by ApplySettings, which Open calls after opening and which
 * every setter calls again while the port is open. The port name and input buffer size are fixed
 * while the port is open. Send blocks in its own write-and-sleep loop, while received bytes arrive
 * only when a caller runs PollInput.
 */
#include "comm/serial_port.h"

#include "comm/port_mapping.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace atelion {

TQorCommDriver::TQorCommDriver(SerialDevice &device, Clock &clock)
    : m_device(device), m_clock(clock)
{}

void TQorCommDriver::SetComPort(TComPortNumber port)
{
    if (!IsOpen()) {
        m_comPort = port;
    }
}

void TQorCommDriver::SetDevicePath(const std::string &path)
{
    if (!IsOpen()) {
        m_devicePath = path;
    }
}

std::string TQorCommDriver::DeviceName() const
{
    // m_comPort is zero-based: pnCOM1 maps to comPortDevice(1).
    return m_devicePath.empty() ? comPortDevice(m_comPort + 1) : m_devicePath;
}

std::string TQorCommDriver::PortName() const
{
    return m_devicePath.empty() ? "COM" + std::to_string(m_comPort + 1) : m_devicePath;
}

void TQorCommDriver::reapply()
{
    if (IsOpen()) {
        ApplySettings();
    }
}

void TQorCommDriver::SetComPortSpeed(TComPortBaudRate v)
{
    m_settings.speed = v;
    reapply();
}

void TQorCommDriver::SetComPortDataBits(TComPortDataBits v)
{
    m_settings.dataBits = v;
    reapply();
}

void TQorCommDriver::SetComPortStopBits(TComPortStopBits v)
{
    m_settings.stopBits = v;
    reapply();
}

void TQorCommDriver::SetComPortParity(TComPortParity v)
{
    m_settings.parity = v;
    reapply();
}

void TQorCommDriver::SetComPortHwHandshaking(TComPortHwHandshaking v)
{
    m_settings.hw = v;
    reapply();
}

void TQorCommDriver::SetComPortSwHandshaking(TComPortSwHandshaking v)
{
    m_settings.sw = v;
    reapply();
}

void TQorCommDriver::SetLine(TComPortBaudRate speed, TComPortDataBits bits, TComPortParity parity,
                             TComPortStopBits stop)
{
    m_settings.speed = speed;
    m_settings.dataBits = bits;
    m_settings.parity = parity;
    m_settings.stopBits = stop;
    reapply();
}

void TQorCommDriver::SetComPortInBufSize(std::size_t size)
{
    // kRxBufferSize is 1024. The size is checked even while the port is open, although it is then
    // ignored.
    if (size == 0 || size > kRxBufferSize) {
        throw std::invalid_argument("The input buffer holds 1 to 1024 bytes");
    }
    if (!IsOpen()) {
        m_readBuffer.assign(size, 0);
    }
}

bool TQorCommDriver::Open()
{
    if (IsOpen()) {
        return true;
    }
    // The reason of an earlier failure no longer holds.
    m_lastError.clear();
    try {
        m_device.open(DeviceName());
    } catch (const SerialError &e) {
        m_lastError = e.what();
        return false;
    }
    // If configure fails, ApplySettings closes the device again before Open returns false.
    return ApplySettings();
}

void TQorCommDriver::Close()
{
    m_device.close();
}

bool TQorCommDriver::ApplySettings()
{
    if (!IsOpen()) {
        return false;
    }
    try {
        m_device.configure(m_settings);
    } catch (const SerialError &e) {
        m_lastError = e.what();
        Close();
        return false;
    }
    // DTR follows m_enableDtrOnOpen on every apply, not only on open. RTS is dropped only when
    // hardware handshaking is off.
    m_device.setDtr(m_enableDtrOnOpen);
    if (m_settings.hw == hhNONE) {
        m_device.setRts(false);
    }
    // Both directions are purged, so bytes queued under the old settings are discarded.
    Purge(true, true);
    return true;
}

void TQorCommDriver::Purge(bool input, bool output)
{
    if (IsOpen()) {
        m_device.purge(input, output);
    }
}

std::uint16_t TQorCommDriver::OutputFree()
{
    if (!IsOpen()) {
        // A closed port reports 0xFFFF bytes free.
        return 0xFFFF;
    }
    const std::size_t queued = m_device.outputQueued();
    // Free space is measured against m_outBufSize: with 512 and 100 queued this gives 412, and
    // with 600 queued it gives 0.
    return static_cast<std::uint16_t>(queued >= m_outBufSize ? 0 : m_outBufSize - queued);
}

SendResult TQorCommDriver::Send(const std::uint8_t *data, std::size_t count)
{
    if (!IsOpen()) {
        return {SendResult::Closed, 0, "The port is not open"};
    }
    std::size_t sent = 0;
    Clock::Duration started = m_clock.now();
    const Clock::Duration timeout = std::chrono::milliseconds(m_outputTimeoutMs);
    while (sent < count) {
        if (OutputFree() != 0) {
            const IoResult r = m_device.write({data + sent, count - sent});
            if (!r.ok()) {
                return {SendResult::Failed, sent, r.error};
            }
            if (r.count > 0) {
                sent += r.count;
                // Each write that makes progress restarts the timeout, so the limit applies to a
                // stall, not to the whole block.
                started = m_clock.now();
                continue;
            }
        }
        // Reached when the queue is full or a write took nothing. With the default 4000 ms, a port
        // that accepts nothing for more than 4 s returns TimedOut with the count sent so far.
        if (m_clock.now() - started > timeout) {
            return {SendResult::TimedOut, sent,
                    "The port took no data for " + std::to_string(m_outputTimeoutMs) + " ms"};
        }
        // Pauses 1 ms through the Clock before trying again.
        m_clock.sleepMs(1);
    }
    return {SendResult::Sent, sent, {}};
}

void TQorCommDriver::SetDtrLine(bool state)
{
    if (IsOpen()) {
        m_device.setDtr(state);
    }
}

void TQorCommDriver::SetRtsLine(bool state)
{
    if (IsOpen()) {
        m_device.setRts(state);
    }
}

void TQorCommDriver::PollInput()
{
    if (!IsOpen()) {
        return;
    }
    const IoResult r = m_device.read(m_readBuffer);
    if (!r.ok() || r.count == 0) {
        return; // a failed poll is not an error; the next one tries again
    }
    // Clamped to RxBuffer's 1024 bytes.
    const std::size_t n = std::min(r.count, RxBuffer.size());
    // When the new bytes would reach or pass the end of RxBuffer, earlier bytes are dropped and
    // filling starts over at 0. RxCount 1000 plus 30 new bytes leaves those 30 at the start with
    // RxCount 30; 1000 plus 24 also resets, since it would fill the array exactly.
    if (RxCount + n >= RxBuffer.size()) {
        RxCount = 0;
    }
    std::memcpy(RxBuffer.data() + RxCount, m_readBuffer.data(), n);
    RxCount = static_cast<std::uint16_t>(RxCount + n);
    if (m_onReceiveData) {
        // The handler sees only this poll's bytes, after they have been copied into RxBuffer.
        m_onReceiveData(m_readBuffer.data(), n);
    }
}

} // namespace atelion
