#pragma once

#include "comm/clock.h"
#include "comm/line_settings.h"
#include "comm/serial_device.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The serial driver the download and the firmware upgrade share: owns one port, sends blocks
// with an output timeout and collects received bytes into RxBuffer when polled. It has no thread
// or timer of its own: its users call PollInput from their wait loops.
namespace atelion {

inline constexpr std::size_t kRxBufferSize = 1024;

struct SendResult
{
    enum Status { Sent, Closed, TimedOut, Failed };
    Status status = Closed;
    std::size_t sent = 0;
    std::string error;
    bool ok() const { return status == Sent; }
};

class TQorCommDriver
{
public:
    using TComPortReceiveDataEvent = std::function<void(const std::uint8_t *data, std::size_t n)>;

    TQorCommDriver(SerialDevice &device, Clock &clock);
    ~TQorCommDriver() { Close(); }
    TQorCommDriver(const TQorCommDriver &) = delete;
    TQorCommDriver &operator=(const TQorCommDriver &) = delete;

    // Ignored while open, like the device path that may stand in for it.
    void SetComPort(TComPortNumber port);
    TComPortNumber ComPort() const { return m_comPort; }
    // A device opened directly instead of the mapped COMn; empty returns to the mapping.
    void SetDevicePath(const std::string &path);
    std::string DeviceName() const;
    // "COMn", or the device path when one was given directly.
    std::string PortName() const;

    // Stored and re-applied at once when open.
    void SetComPortSpeed(TComPortBaudRate v);
    void SetComPortDataBits(TComPortDataBits v);
    void SetComPortStopBits(TComPortStopBits v);
    void SetComPortParity(TComPortParity v);
    void SetComPortHwHandshaking(TComPortHwHandshaking v);
    void SetComPortSwHandshaking(TComPortSwHandshaking v);
    // Speed, data bits, parity and stop bits in one step (one re-apply when open).
    void SetLine(TComPortBaudRate speed, TComPortDataBits bits, TComPortParity parity,
                 TComPortStopBits stop);
    const LineSettings &Settings() const { return m_settings; }

    // Ignored while open; more than RxBuffer holds is refused with std::invalid_argument.
    void SetComPortInBufSize(std::size_t size);
    std::size_t ComPortInBufSize() const { return m_readBuffer.size(); }
    // Used from the next ApplySettings on.
    void SetComPortOutBufSize(std::size_t size) { m_outBufSize = size; }
    void SetEnableDTROnOpen(bool on) { m_enableDtrOnOpen = on; }
    void SetOutputTimeout(int ms) { m_outputTimeoutMs = ms; }
    void SetOnReceiveData(TComPortReceiveDataEvent handler)
    {
        m_onReceiveData = std::move(handler);
    }

    bool Open();
    void Close();
    bool IsOpen() const { return m_device.isOpen(); }
    bool ApplySettings();
    // Why the last Open or ApplySettings failed.
    const std::string &LastError() const { return m_lastError; }

    void Purge(bool input, bool output);
    std::uint16_t OutputFree();
    SendResult Send(const std::uint8_t *data, std::size_t count);
    SendResult Send(const std::vector<std::uint8_t> &bytes)
    {
        return Send(bytes.data(), bytes.size());
    }
    void SetDtrLine(bool state);
    void SetRtsLine(bool state);
    void PollInput();

    // Received bytes, read and reset directly by the sessions.
    std::array<std::uint8_t, kRxBufferSize> RxBuffer{};
    std::uint16_t RxCount = 0;

private:
    void reapply();

    SerialDevice &m_device;
    Clock &m_clock;
    TComPortNumber m_comPort = pnCOM1;
    std::string m_devicePath;
    LineSettings m_settings;
    std::vector<std::uint8_t> m_readBuffer = std::vector<std::uint8_t>(1024);
    std::size_t m_outBufSize = 512;
    bool m_enableDtrOnOpen = false;
    int m_outputTimeoutMs = 4000;
    TComPortReceiveDataEvent m_onReceiveData;
    std::string m_lastError;
};

} // namespace atelion
