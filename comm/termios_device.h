#pragma once

#include "comm/serial_device.h"

// A serial device of the operating system (a UART, a USB adapter or a pseudo-terminal) through
// POSIX termios.
namespace atelion {

class TermiosDevice final : public SerialDevice
{
public:
    TermiosDevice() = default;
    ~TermiosDevice() override { close(); }
    TermiosDevice(const TermiosDevice &) = delete;
    TermiosDevice &operator=(const TermiosDevice &) = delete;

    void open(const std::string &path) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    void configure(const LineSettings &settings) override;
    void purge(bool input, bool output) override;
    std::size_t outputQueued() override;
    IoResult read(std::span<std::uint8_t> into) override;
    IoResult write(std::span<const std::uint8_t> bytes) override;
    void setDtr(bool on) override;
    void setRts(bool on) override;

private:
    void setModemLine(int line, bool on);

    int m_fd = -1;
    std::string m_path;
};

} // namespace atelion
