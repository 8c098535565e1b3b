#pragma once

#include "comm/line_settings.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

// The transport under the serial driver: open, close, read, write and set the lines. The
// protocols above it run the same over a terminal device, a pseudo-terminal or a fake in memory.
namespace atelion {

struct SerialError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Outcome of one read or write: the byte count, or an error text when the device failed.
struct IoResult
{
    std::size_t count = 0;
    std::string error;
    bool ok() const { return error.empty(); }
};

class SerialDevice
{
public:
    virtual ~SerialDevice() = default;

    // Opens the device for exclusive use; throws SerialError with the reason.
    virtual void open(const std::string &path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Applies the line settings; throws SerialError when the device refuses them.
    virtual void configure(const LineSettings &settings) = 0;
    virtual void purge(bool input, bool output) = 0;
    // Bytes written but not yet sent by the device.
    virtual std::size_t outputQueued() = 0;
    // Never waits: reads what has arrived (possibly nothing); writes what fits now.
    virtual IoResult read(std::span<std::uint8_t> into) = 0;
    virtual IoResult write(std::span<const std::uint8_t> bytes) = 0;
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
};

} // namespace atelion
