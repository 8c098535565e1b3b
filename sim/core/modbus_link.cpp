/*
 * Implements the simulator's memory link on a Modbus RTU line or a Modbus TCP server through
 * libmodbus. A device code and bit flag pick an entry of the word or bit tables, and every request
 * is checked against that area's size and write access before anything goes on the line. Each
 * request then passes through `exchange`, which clears the line or reconnects after an earlier
 * failure and sorts errors into device refusals (Modbus exceptions) and missing answers. Reads are
 * cut into chunks of one request each. Register bits are read as whole registers and written back
 * as whole registers.
 */
#include "sim/core/modbus_link.h"

#include "comm/port_mapping.h"
#include "model/settings_record.h"
#include "params/link_line.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <tuple>
#include <unistd.h>

namespace atelion::sim {
namespace {

// The data areas of Modbus (Modbus Application Protocol v1.1b3, section 4.3) as the protocol
// database's Modbus RTU devices reach them.
enum class Area { HoldingRegisters, InputRegisters, Coils, DiscreteInputs, HoldingRegisterBits };

// One data area. Its index in `kWordDevices` or `kBitDevices` is the device code the image uses.
struct AreaInfo
{
    Area area;
    const char *name;
    bool writable;
    // Bounds `inArea`'s check: 65536 for each area except register bits, which have 65536 x 16 =
    // 1048576 addresses.
    std::uint32_t addresses; // how many addresses the area has
};

constexpr std::uint32_t kRegisters = 65536;
constexpr std::uint32_t kBitsPerRegister = 16;
// Word device 0 and 1; `areaOf` indexes this array directly, so the order is the code.
constexpr AreaInfo kWordDevices[] = {
    {Area::HoldingRegisters, "4X holding registers", true, kRegisters},
    {Area::InputRegisters, "3X input registers", false, kRegisters},
};
// Bit device 0, 1 and 2; a register bit's address is register x 16 + bit, so 37 is bit 5 of
// register 2.
constexpr AreaInfo kBitDevices[] = {
    {Area::Coils, "0X coils", true, kRegisters},
    {Area::DiscreteInputs, "1X discrete inputs", false, kRegisters},
    {Area::HoldingRegisterBits, "4X register bits", true, kRegisters *kBitsPerRegister},
};

// The exception codes a device answers with (section 7), as the operator reads them.
struct ExceptionName
{
    int code;
    const char *zh;
    const char *en;
};
// `exceptionOf` matches these against errno, which libmodbus sets to `MODBUS_ENOBASE` plus the
// exception code when a device answers with an exception.
constexpr ExceptionName kExceptions[] = {
    {MODBUS_EXCEPTION_ILLEGAL_FUNCTION, "不支持的功能", "illegal function"},
    {MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS, "非法数据地址", "illegal data address"},
    {MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE, "非法数据值", "illegal data value"},
    {MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE, "设备故障", "device failure"},
    {MODBUS_EXCEPTION_ACKNOWLEDGE, "已接受，尚未完成", "acknowledged, not yet done"},
    {MODBUS_EXCEPTION_SLAVE_OR_SERVER_BUSY, "设备忙", "device busy"},
    {MODBUS_EXCEPTION_NEGATIVE_ACKNOWLEDGE, "无法执行", "negative acknowledge"},
    {MODBUS_EXCEPTION_MEMORY_PARITY, "存储器奇偶校验错误", "memory parity error"},
    {MODBUS_EXCEPTION_GATEWAY_PATH, "网关路径不可用", "gateway path unavailable"},
    {MODBUS_EXCEPTION_GATEWAY_TARGET, "网关后的设备无应答", "gateway target did not answer"},
};

// Most values one request carries (sections 6.1 to 6.4).
std::uint32_t perRequest(const LinkRange &r)
{
    // 2000 bits or 125 registers: the size of each chunk `read` sends and the cap on each group
    // `groupRanges` builds.
    return r.bits ? MODBUS_MAX_READ_BITS : MODBUS_MAX_READ_REGISTERS;
}

// A code outside the table, negative ones included, is reported as a refusal ("Modbus has no bit
// device 3"), so no request is sent and the line is not marked unsettled.
const AreaInfo *areaOf(int device, bool bits, LinkError &error)
{
    const auto find = [&](const auto &devices) -> const AreaInfo * {
        if (device >= 0 && static_cast<std::size_t>(device) < std::size(devices)) {
            return &devices[device];
        }
        const std::string what = std::string(bits ? "bit" : "word") + " device " + std::to_string(device);
        error = {LinkFault::Refused, {"Modbus 没有" + what, "Modbus has no " + what}};
        return nullptr;
    };
    return bits ? find(kBitDevices) : find(kWordDevices);
}

} // namespace

struct AreaSpan
{
    const AreaInfo &area;
    std::uint32_t first;
    std::uint32_t count;

    std::string text() const
    {
        std::string s = std::string(area.name) + " " + std::to_string(first);
        // Ranges print as "first..last"; a count of 0 or 1 prints only the first address.
        return count > 1 ? s + ".." + std::to_string(first + count - 1) : s;
    }
};

namespace {

bool inArea(const AreaSpan &s, LinkError &error)
{
    // Compares the count with the room left rather than computing `first + count`, so the sum
    // cannot overflow. First 65530 with count 10 fails because only 6 addresses remain. A count of
    // 0 at a valid address passes.
    if (s.first >= s.area.addresses || s.count > s.area.addresses - s.first) {
        const std::string range = "0.." + std::to_string(s.area.addresses - 1);
        error = {LinkFault::Refused,
                 {s.text() + " 超出设备的地址 " + range,
                  s.text() + " lies outside the device's addresses " + range}};
        return false;
    }
    return true;
}

// The area of a device that a write may change.
const AreaInfo *writableArea(int device, bool bits, std::uint32_t address, LinkError &error)
{
    const AreaInfo *a = areaOf(device, bits, error);
    if (a == nullptr || !inArea({*a, address, 1}, error)) {
        return nullptr;
    }
    // The 3X and 1X areas pass `areaOf` and `inArea` but are stopped here, before any request is
    // sent.
    if (!a->writable) {
        error = {LinkFault::Refused,
                 {std::string(a->name) + " 不可写入", std::string(a->name) + " cannot be written"}};
        return nullptr;
    }
    return a;
}

// Returns nullptr for every errno that is not an exception code, such as a time-out or a bad
// answer; `exchange` then reports the failure as no answer.
const ExceptionName *exceptionOf(int errorNumber)
{
    for (const ExceptionName &e : kExceptions) {
        if (errorNumber == MODBUS_ENOBASE + e.code) {
            return &e;
        }
    }
    return nullptr;
}

// Reads and drops what arrives on `fd` until it has been quiet for `quietMs` (at most twice
// that in all, less when `cancelled`): the rest of a late answer or of garbage.
void drain(int fd, int quietMs, const std::atomic<bool> &cancelled)
{
    using Clock = std::chrono::steady_clock;
    // Polls in 10 ms slices so that `cancelled` is checked at least that often.
    constexpr int kSliceMs = 10;
    const auto deadline = Clock::now() + std::chrono::milliseconds(2 * quietMs);
    auto quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
    std::array<std::uint8_t, 256> sink{};
    pollfd p{fd, POLLIN, 0};
    // With quietMs 200, a line that stays silent ends the drain after 200 ms. Bytes that keep
    // arriving every 50 ms push the quiet end forward, but the drain is cut at the 400 ms
    // deadline.
    while (!cancelled && Clock::now() < std::min(deadline, quietUntil)) {
        const int ready = ::poll(&p, 1, kSliceMs);
        // A poll error, end of file or a failed read ends the drain at once; the next request goes
        // out anyway.
        if (ready < 0 || (ready > 0 && ::read(fd, sink.data(), sink.size()) <= 0)) {
            return;
        }
        if (ready > 0) {
            quietUntil = Clock::now() + std::chrono::milliseconds(quietMs);
        }
    }
}

// Used whenever the time-out passed to the constructor is 0 or negative.
constexpr int kLibmodbusTimeoutMs = 500; // libmodbus's own answer time-out

} // namespace

// The settings hold indexes into the working parameters' lists, not the values themselves. An
// index past its list fails, names the setting and gives nothing.
std::optional<ModbusLine> link1Line(const PageStore &s, std::string &error)
{
    const auto pick = [&](const auto &list, std::uint32_t index, const char *what) {
        if (index >= list.size()) {
            error = std::string("the Link 1 ") + what + " setting " + std::to_string(index) +
                    " is not one of the working parameters' choices";
            return false;
        }
        return true;
    };
    const std::uint32_t baud = get(s, settings::Link1Baud);
    const std::uint32_t parity = get(s, settings::Link1Parity);
    const std::uint32_t dataBits = get(s, settings::Link1DataBits);
    const std::uint32_t stopBits = get(s, settings::Link1StopBits);
    if (!pick(kLinkBaudRates, baud, "baud rate") || !pick(kLinkParities, parity, "parity") ||
        !pick(kLinkDataBits, dataBits, "data bits") ||
        !pick(kLinkStopBits, stopBits, "stop bits")) {
        return std::nullopt;
    }
    ModbusLine line;
    // Only the low byte of the stored id is used.
    line.slaveId = static_cast<int>(get(s, settings::Link1Id) & 0xFF);
    line.baud = kLinkBaudRates[baud];
    line.parity = kLinkParities[parity];
    line.dataBits = kLinkDataBits[dataBits];
    line.stopBits = kLinkStopBits[stopBits];
    // Capped at 60000 ms. `kFirstRoundLimit` in online mode is sized from this cap.
    line.timeoutMs =
        static_cast<int>(std::min<std::uint32_t>(get(s, settings::Link1Timeout), 60000));
    return line;
}

std::unique_ptr<ModbusLink> ModbusLink::open(const std::string &port, const ModbusLine &line,
                                             std::string &error)
{
    // "COMn" goes through the port mapping to a device path; any other name is used as the path.
    const auto com = parseComPortName(port);
    const std::string device = com ? comPortDevice(*com) : port;
    modbus_t *context =
        modbus_new_rtu(device.c_str(), line.baud, line.parity, line.dataBits, line.stopBits);
    if (context == nullptr) {
        error = "Cannot use " + device + " for Modbus RTU: " + modbus_strerror(errno);
        return nullptr;
    }
    // Either failure frees the context here, because no ModbusLink exists yet to free it.
    if (modbus_set_slave(context, line.slaveId) != 0 || modbus_connect(context) != 0) {
        error = "Cannot open " + device + " for Modbus RTU: " + modbus_strerror(errno);
        modbus_free(context);
        return nullptr;
    }
    // The new link starts unsettled, so its first request drains whatever an earlier run left on
    // the line.
    return std::unique_ptr<ModbusLink>(new ModbusLink(context, device, false, line.timeoutMs));
}

std::unique_ptr<ModbusLink> ModbusLink::openTcp(const TcpEndpoint &server, int timeoutMs,
                                                std::string &error)
{
    const std::string device = server.host + ":" + std::to_string(server.port);
    // `modbus_new_tcp_pi` takes the port as a service string.
    modbus_t *context = modbus_new_tcp_pi(server.host.c_str(), std::to_string(server.port).c_str());
    if (context == nullptr) {
        error = "Cannot use " + device + " for Modbus TCP: " + modbus_strerror(errno);
        return nullptr;
    }
    if (modbus_set_slave(context, server.unit) != 0) {
        error = "Modbus TCP has no unit " + std::to_string(server.unit);
        modbus_free(context);
        return nullptr;
    }
    // Not connected yet: the first request connects, on the link's thread, and a server that
    // is not up yet is tried again at each request, as a silent serial device is.
    return std::unique_ptr<ModbusLink>(
        new ModbusLink(context, device + " unit " + std::to_string(server.unit), true, timeoutMs));
}

ModbusLink::ModbusLink(modbus_t *context, std::string device, bool tcp, int timeoutMs)
    : m_context(context), m_device(std::move(device)), m_tcp(tcp),
      m_timeoutMs(timeoutMs > 0 ? timeoutMs : kLibmodbusTimeoutMs), m_unsettled(true)
{
    const auto ms = static_cast<std::uint32_t>(m_timeoutMs);
    // Splits milliseconds into the seconds and microseconds libmodbus takes: 1500 ms becomes 1 s
    // and 500000 µs.
    modbus_set_response_timeout(m_context, ms / 1000, (ms % 1000) * 1000);
}

ModbusLink::~ModbusLink()
{
    // Closes before freeing, since the context owns the open port or socket.
    modbus_close(m_context);
    modbus_free(m_context);
}

int ModbusLink::resynchronise()
{
    // TCP discards the old connection instead of draining it. A failed connect keeps the link
    // unsettled and returns errno, so the next request tries again.
    if (m_tcp) {
        // A fresh connection: nothing of the old one's answers can reach it.
        modbus_close(m_context);
        m_unsettled = modbus_connect(m_context) != 0;
        return m_unsettled ? errno : 0;
    }
    // RTU drains until the line has been quiet for a whole answer time-out. This always counts as
    // settled, even when the drain was cut by `cancel`.
    drain(modbus_get_socket(m_context), m_timeoutMs, m_cancelled);
    m_unsettled = false;
    return 0;
}

template <typename Call>
bool ModbusLink::exchange(Call call, int expected, bool writing, const AreaSpan &span,
                          LinkError &error)
{
    int number = 0;
    // When resynchronising fails, `number` holds the connect errno, the request is skipped, and
    // the failure is reported as no answer.
    if (m_unsettled) {
        number = resynchronise();
    }
    if (!m_unsettled) {
        modbus_flush(m_context); // a stray byte must not begin the answer
        // Every libmodbus call here returns how many values it read or wrote. Any other result, -1
        // included, counts as a failure.
        if (call() == expected) {
            return true;
        }
        number = errno; // before anything else can change it
    }
    // An exception proves the device answered a whole frame, so the line stays settled and the
    // next request goes out without a drain.
    if (const ExceptionName *e = exceptionOf(number)) {
        const std::string code = std::to_string(e->code);
        error = {LinkFault::Refused,
                 {std::string("设备拒绝") + (writing ? "写入 " : "读取 ") + span.text() + ": " + e->zh
                      + " (Modbus 异常 " + code + ")",
                  std::string("The device refuses ") + (writing ? "writing " : "reading ") + span.text() + ": " + e->en
                      + " (Modbus exception " + code + ")"}};
        return false;
    }
    // Any other failure may leave the rest of a late answer on the line. The next `exchange`
    // clears it, or reconnects, before sending.
    m_unsettled = true;
    const std::string reason = modbus_strerror(number);
    error = {LinkFault::NoAnswer,
             {std::string(writing ? "写入 " : "读取 ") + span.text() + " (" + m_device + ") 失败: " + reason,
              std::string(writing ? "Writing " : "Reading ") + span.text() + " on " + m_device
                  + " failed: " + reason}};
    return false;
}

bool ModbusLink::read(const LinkRange &range, std::vector<std::uint16_t> &out, LinkError &error)
{
    // Emptied first, so every failure returns an empty `out`.
    out.clear();
    const AreaInfo *a = areaOf(range.device, range.bits, error);
    // `AreaSpan` holds a reference and needs some area. The placeholder is never used, because a
    // null `a` returns just below.
    const AreaSpan asked = a ? AreaSpan{*a, range.first, range.count} : AreaSpan{kWordDevices[0], 0, 0};
    if (a == nullptr || !inArea(asked, error)) {
        return false;
    }
    out.resize(range.count);
    // Register bits are read as the registers that hold them.
    const bool registerBits = a->area == Area::HoldingRegisterBits;
    // Register bits become a span of whole registers. For bits 20..49, first = 20/16 = 1 and count
    // = 49/16 - 1 + 1 = 3, so registers 1..3 are read.
    const std::uint32_t first = registerBits ? range.first / kBitsPerRegister : range.first;
    const std::uint32_t count = range.count == 0 ? 0
                                : registerBits
                                    ? (range.first + range.count - 1) / kBitsPerRegister - first + 1
                                    : range.count;
    std::vector<std::uint16_t> words(registerBits ? count : 0);
    std::vector<std::uint8_t> bits;
    // Register bits are chunked by registers (125 at a time); the other areas use `perRequest`, so
    // 300 registers go as 125, 125 and 50.
    const std::uint32_t step = registerBits ? MODBUS_MAX_READ_REGISTERS : perRequest(range);
    for (std::uint32_t done = 0; done < count; done += step) {
        const int addr = static_cast<int>(first + done);
        const int n = static_cast<int>(std::min(step, count - done));
        const auto request = [&]() -> int {
            switch (a->area) {
            case Area::HoldingRegisters:
                return modbus_read_registers(m_context, addr, n, out.data() + done);
            case Area::InputRegisters:
                return modbus_read_input_registers(m_context, addr, n, out.data() + done);
            case Area::HoldingRegisterBits:
                return modbus_read_registers(m_context, addr, n, words.data() + done);
            case Area::Coils:
            case Area::DiscreteInputs:
                // libmodbus reads bits into bytes, which are then copied into `out` as 0 or 1 at
                // the chunk's offset.
                bits.resize(static_cast<std::size_t>(n));
                const int rc = a->area == Area::Coils
                                   ? modbus_read_bits(m_context, addr, n, bits.data())
                                   : modbus_read_input_bits(m_context, addr, n, bits.data());
                std::copy(bits.begin(), bits.end(), out.begin() + done);
                return rc;
            }
            // Never reached for the five areas; it only gives the lambda a return on every path.
            return -1;
        };
        // One failed chunk discards the chunks already read, so a range is never half filled.
        if (!exchange(request, n, false, asked, error)) {
            out.clear();
            return false;
        }
    }
    if (registerBits) {
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const std::uint32_t bit = range.first + i;
            // Bit 20 is words[20/16 - 1] = words[0], shifted right by 20 % 16 = 4.
            out[i] = (words[bit / kBitsPerRegister - first] >> (bit % kBitsPerRegister)) & 1;
        }
    }
    return true;
}

bool ModbusLink::writeWord(int device, std::uint32_t address, std::uint16_t value,
                           LinkError &error)
{
    // Only word device 0 (holding registers) gets past `writableArea`.
    const AreaInfo *a = writableArea(device, false, address, error);
    return a != nullptr
           && exchange([&] { return modbus_write_register(m_context, static_cast<int>(address), value); },
                       1, true, {*a, address, 1}, error);
}

bool ModbusLink::writeBit(int device, std::uint32_t address, bool value, LinkError &error)
{
    const AreaInfo *a = writableArea(device, true, address, error);
    if (a == nullptr) {
        return false;
    }
    const AreaSpan at{*a, address, 1};
    // Coils are written singly with `modbus_write_bit`.
    if (a->area == Area::Coils) {
        return exchange([&] { return modbus_write_bit(m_context, static_cast<int>(address), value ? 1 : 0); },
                        1, true, at, error);
    }
    // The register's other bits are kept: read it, change the one bit, write it back
    // (functions 03 and 16, what the protocol database names for these bits).
    const int reg = static_cast<int>(address / kBitsPerRegister);
    // Address 37 gives register 2 and mask 0x0020.
    const auto mask = static_cast<std::uint16_t>(1u << (address % kBitsPerRegister));
    std::uint16_t word = 0;
    // The read is sent with `writing` set, so a failure names the write the operator asked for.
    if (!exchange([&] { return modbus_read_registers(m_context, reg, 1, &word); }, 1, true, at, error)) {
        return false;
    }
    word = static_cast<std::uint16_t>(value ? (word | mask) : (word & ~mask));
    // If the read succeeds but this write fails, the register on the device is left as it was.
    return exchange([&] { return modbus_write_registers(m_context, reg, 1, &word); }, 1, true, at,
                    error);
}

std::vector<LinkRange> groupRanges(std::vector<LinkRange> ranges)
{
    // Empty ranges are dropped first, so every group holds at least one value.
    std::erase_if(ranges, [](const LinkRange &r) { return r.count == 0; });
    // Sorting brings ranges of the same kind and device together in address order. Each range then
    // only has to be compared with the last group.
    std::sort(ranges.begin(), ranges.end(), [](const LinkRange &a, const LinkRange &b) {
        return std::tie(a.bits, a.device, a.first) < std::tie(b.bits, b.device, b.first);
    });
    std::vector<LinkRange> groups;
    for (const LinkRange &r : ranges) {
        // 64-bit bounds, so first + count cannot wrap around at 2^32.
        std::uint64_t first = r.first;
        const std::uint64_t end = std::uint64_t{r.first} + r.count;
        if (!groups.empty()) {
            LinkRange &last = groups.back();
            const std::uint64_t lastEnd = std::uint64_t{last.first} + last.count;
            // Ranges that overlap, or that start exactly at the last group's end, are merged into
            // it.
            if (last.bits == r.bits && last.device == r.device && first <= lastEnd) {
                // Grow the open group up to one request, then start new ones.
                const std::uint64_t grown =
                    std::min<std::uint64_t>(std::max(lastEnd, end), last.first + perRequest(last));
                last.count = static_cast<std::uint32_t>(grown - last.first);
                first = std::max(first, grown);
            }
        }
        // Whatever the open group could not take is split into new groups of at most one request
        // each; 125..189 becomes one group of 65.
        while (first < end) {
            LinkRange g = r;
            g.first = static_cast<std::uint32_t>(first);
            g.count =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(end - first, perRequest(r)));
            groups.push_back(g);
            first += g.count;
        }
    }
    return groups;
}

} // namespace atelion::sim
