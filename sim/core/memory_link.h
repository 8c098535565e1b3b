#pragma once

#include "model/message.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the simulator's memory lives when it runs against a real device.
namespace atelion::sim {

struct LinkRange
{
    int device = 0;           // device type code as the image encodes it
    std::uint32_t first = 0;  // first address
    std::uint32_t count = 0;  // words, or bits when `bits`
    bool bits = false;
};

// A Modbus TCP server (a soft PLC or a gateway) and the unit behind it.
struct TcpEndpoint
{
    std::string host;
    int port = 502;
    int unit = 1;
};

// Why a request failed: the device did not answer (or answered garbage), or it answered and
// refused the request (a Modbus exception); a refusal says nothing about the line.
enum class LinkFault { NoAnswer, Refused };

struct LinkError
{
    LinkFault fault = LinkFault::NoAnswer;
    Message message;
};

class MemoryLink
{
public:
    virtual ~MemoryLink() = default;
    // Fills `out` with `range.count` values (0/1 for bits); false and `error` on failure.
    virtual bool read(const LinkRange &range, std::vector<std::uint16_t> &out, LinkError &error) = 0;
    virtual bool writeWord(int device, std::uint32_t address, std::uint16_t value, LinkError &error) = 0;
    virtual bool writeBit(int device, std::uint32_t address, bool value, LinkError &error) = 0;
    // Called from another thread when the link is about to close: waits of its own (not the
    // answer time-out of a request on the line) end early.
    virtual void cancel() {}
};

} // namespace atelion::sim
