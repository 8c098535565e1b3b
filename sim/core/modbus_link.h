#pragma once

#include "sim/core/memory_link.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _modbus modbus_t;

namespace atelion {
class PageStore;
}

// The simulator's memory on a real device over Modbus RTU or Modbus TCP (libmodbus). Device
// codes are those of the Modbus RTU protocol in the protocol database: words 0 = 4X holding
// registers, 1 = 3X input registers; bits 0 = 0X coils, 1 = 1X discrete inputs, 2 = 4X bits of
// holding registers, whose address is register x 16 + bit. Addresses are the protocol's,
// 0..65535. Calls block up to the answer time-out: the link belongs on a worker thread.
namespace atelion::sim {

// Link 1's line as libmodbus takes it.
struct ModbusLine
{
    int slaveId = 1;
    int baud = 9600;
    char parity = 'N'; // 'N', 'O' or 'E'
    int dataBits = 8;
    int stopBits = 1;
    int timeoutMs = 200; // answer timeout; 0 keeps libmodbus's own
};

// The Link 1 line of the project's settings; nothing, and `error`, for a setting outside the
// working parameters' lists.
std::optional<ModbusLine> link1Line(const PageStore &settings, std::string &error);

struct AreaSpan; // a device's range named in messages

class ModbusLink final : public MemoryLink
{
public:
    // Opens `port`: "COMn" through the port mapping, or a device path. Nothing, and `error`, when
    // the port cannot be opened.
    static std::unique_ptr<ModbusLink> open(const std::string &port, const ModbusLine &line,
                                            std::string &error);
    // The link to `server` with the line's answer time-out; it connects at the first request
    // and again after a failure. Nothing, and `error`, for a unit Modbus TCP cannot address.
    static std::unique_ptr<ModbusLink> openTcp(const TcpEndpoint &server, int timeoutMs,
                                               std::string &error);
    ~ModbusLink() override;
    ModbusLink(const ModbusLink &) = delete;
    ModbusLink &operator=(const ModbusLink &) = delete;

    bool read(const LinkRange &range, std::vector<std::uint16_t> &out, LinkError &error) override;
    bool writeWord(int device, std::uint32_t address, std::uint16_t value,
                   LinkError &error) override;
    bool writeBit(int device, std::uint32_t address, bool value, LinkError &error) override;
    void cancel() override { m_cancelled = true; }

private:
    template <typename Call>
    bool exchange(Call call, int expected, bool writing, const AreaSpan &span,
                  LinkError &error);
    // Clears the line (RTU) or connects anew (TCP); the error number when that failed.
    int resynchronise();

    ModbusLink(modbus_t *context, std::string device, bool tcp, int timeoutMs);

    modbus_t *m_context;
    std::string m_device;
    bool m_tcp;
    int m_timeoutMs;
    // A request failed on the line: what is still on it (a late answer, the rest of garbage)
    // is cleared before the next request, so no answer is ever taken for the next one's (a
    // TCP link connects anew). A link starts so: an earlier run may have left an answer on the
    // line, and a TCP link is not connected yet.
    bool m_unsettled;
    std::atomic<bool> m_cancelled = false;
};

// The ranges to read in as few requests as possible: overlapping or adjacent ranges of the same
// device merged, each result at most what one request carries (125 registers, 2000 bits).
// Sorted by kind, device and address; empty ranges dropped.
std::vector<LinkRange> groupRanges(std::vector<LinkRange> ranges);

} // namespace atelion::sim
