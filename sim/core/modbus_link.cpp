#include "sim/core/modbus_link.h"

#include "comm/port_mapping.h"
#include "model/settings_record.h"
#include "params/link_line.h"

#include <modbus/modbus.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

namespace atelion::sim {
namespace {

// The data areas of Modbus (Modbus Application Protocol v1.1b3, section 4.3) as the protocol
// database's Modbus RTU devices reach them.
enum class Area { HoldingRegisters, InputRegisters, Coils, DiscreteInputs, HoldingRegisterBits };

struct AreaInfo
{
    Area area;
    const char *name;
    bool writable;
    std::uint32_t addresses; // how many addresses the area has
};

constexpr std::uint32_t kRegisters = 65536;
constexpr std::uint32_t kBitsPerRegister = 16;
constexpr AreaInfo kWordDevices[] = {
    {Area::HoldingRegisters, "4X holding registers", true, kRegisters},
    {Area::InputRegisters, "3X input registers", false, kRegisters},
};
constexpr AreaInfo kBitDevices[] = {
    {Area::Coils, "0X coils", true, kRegisters},
    {Area::DiscreteInputs, "1X discrete inputs", false, kRegisters},
    {Area::HoldingRegisterBits, "4X register bits", true, kRegisters *kBitsPerRegister},
};

// Most values one request carries (sections 6.1 to 6.4).
std::uint32_t perRequest(const LinkRange &r)
{
    return r.bits ? MODBUS_MAX_READ_BITS : MODBUS_MAX_READ_REGISTERS;
}

const AreaInfo *areaOf(int device, bool bits, std::string &error)
{
    const auto find = [&](const auto &devices) -> const AreaInfo * {
        if (device >= 0 && static_cast<std::size_t>(device) < std::size(devices)) {
            return &devices[device];
        }
        error = "Modbus RTU has no " + std::string(bits ? "bit" : "word") + " device " +
                std::to_string(device);
        return nullptr;
    };
    return bits ? find(kBitDevices) : find(kWordDevices);
}

std::string span(const AreaInfo &a, std::uint32_t first, std::uint32_t count)
{
    std::string s = std::string(a.name) + " " + std::to_string(first);
    return count > 1 ? s + ".." + std::to_string(first + count - 1) : s;
}

bool inArea(const AreaInfo &a, std::uint32_t first, std::uint32_t count, std::string &error)
{
    if (first >= a.addresses || count > a.addresses - first) {
        error = span(a, first, count) + " lies outside the device's addresses 0.." +
                std::to_string(a.addresses - 1);
        return false;
    }
    return true;
}

} // namespace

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
    line.slaveId = static_cast<int>(get(s, settings::Link1Id) & 0xFF);
    line.baud = kLinkBaudRates[baud];
    line.parity = kLinkParities[parity];
    line.dataBits = kLinkDataBits[dataBits];
    line.stopBits = kLinkStopBits[stopBits];
    line.timeoutMs =
        static_cast<int>(std::min<std::uint32_t>(get(s, settings::Link1Timeout), 60000));
    return line;
}

std::unique_ptr<ModbusLink> ModbusLink::open(const std::string &port, const ModbusLine &line,
                                             std::string &error)
{
    const auto com = parseComPortName(port);
    const std::string device = com ? comPortDevice(*com) : port;
    modbus_t *context =
        modbus_new_rtu(device.c_str(), line.baud, line.parity, line.dataBits, line.stopBits);
    if (context == nullptr) {
        error = "Cannot use " + device + " for Modbus RTU: " + modbus_strerror(errno);
        return nullptr;
    }
    if (modbus_set_slave(context, line.slaveId) != 0 || modbus_connect(context) != 0) {
        error = "Cannot open " + device + " for Modbus RTU: " + modbus_strerror(errno);
        modbus_free(context);
        return nullptr;
    }
    if (line.timeoutMs > 0) {
        const auto ms = static_cast<std::uint32_t>(line.timeoutMs);
        modbus_set_response_timeout(context, ms / 1000, (ms % 1000) * 1000);
    }
    return std::unique_ptr<ModbusLink>(new ModbusLink(context, device));
}

ModbusLink::ModbusLink(modbus_t *context, std::string device)
    : m_context(context), m_device(std::move(device))
{}

ModbusLink::~ModbusLink()
{
    modbus_close(m_context);
    modbus_free(m_context);
}

bool ModbusLink::read(const LinkRange &range, std::vector<std::uint16_t> &out, std::string &error)
{
    out.clear();
    const AreaInfo *a = areaOf(range.device, range.bits, error);
    if (a == nullptr || !inArea(*a, range.first, range.count, error)) {
        return false;
    }
    out.resize(range.count);
    // Register bits are read as the registers that hold them.
    const bool registerBits = a->area == Area::HoldingRegisterBits;
    const std::uint32_t first = registerBits ? range.first / kBitsPerRegister : range.first;
    const std::uint32_t count = range.count == 0 ? 0
                                : registerBits
                                    ? (range.first + range.count - 1) / kBitsPerRegister - first + 1
                                    : range.count;
    std::vector<std::uint16_t> words(registerBits ? count : 0);
    std::vector<std::uint8_t> bits;
    const std::uint32_t step = registerBits ? MODBUS_MAX_READ_REGISTERS : perRequest(range);
    for (std::uint32_t done = 0; done < count; done += step) {
        const int addr = static_cast<int>(first + done);
        const int n = static_cast<int>(std::min(step, count - done));
        int rc = -1;
        switch (a->area) {
        case Area::HoldingRegisters:
            rc = modbus_read_registers(m_context, addr, n, out.data() + done);
            break;
        case Area::InputRegisters:
            rc = modbus_read_input_registers(m_context, addr, n, out.data() + done);
            break;
        case Area::HoldingRegisterBits:
            rc = modbus_read_registers(m_context, addr, n, words.data() + done);
            break;
        case Area::Coils:
        case Area::DiscreteInputs:
            bits.resize(static_cast<std::size_t>(n));
            rc = a->area == Area::Coils ? modbus_read_bits(m_context, addr, n, bits.data())
                                        : modbus_read_input_bits(m_context, addr, n, bits.data());
            std::copy(bits.begin(), bits.end(), out.begin() + done);
            break;
        }
        if (rc != n) {
            error = "Reading " + span(*a, range.first, range.count) + " on " + m_device +
                    " failed: " + modbus_strerror(errno);
            out.clear();
            return false;
        }
    }
    if (registerBits) {
        for (std::uint32_t i = 0; i < range.count; ++i) {
            const std::uint32_t bit = range.first + i;
            out[i] = (words[bit / kBitsPerRegister - first] >> (bit % kBitsPerRegister)) & 1;
        }
    }
    return true;
}

bool ModbusLink::writeWord(int device, std::uint32_t address, std::uint16_t value,
                           std::string &error)
{
    const AreaInfo *a = areaOf(device, false, error);
    if (a == nullptr || !inArea(*a, address, 1, error)) {
        return false;
    }
    if (!a->writable) {
        error = std::string(a->name) + " cannot be written";
        return false;
    }
    if (modbus_write_register(m_context, static_cast<int>(address), value) != 1) {
        error = "Writing " + span(*a, address, 1) + " on " + m_device +
                " failed: " + modbus_strerror(errno);
        return false;
    }
    return true;
}

bool ModbusLink::writeBit(int device, std::uint32_t address, bool value, std::string &error)
{
    const AreaInfo *a = areaOf(device, true, error);
    if (a == nullptr || !inArea(*a, address, 1, error)) {
        return false;
    }
    if (!a->writable) {
        error = std::string(a->name) + " cannot be written";
        return false;
    }
    int rc = -1;
    if (a->area == Area::Coils) {
        rc = modbus_write_bit(m_context, static_cast<int>(address), value ? 1 : 0);
    } else {
        // The register's other bits are kept: read it, change the one bit, write it back
        // (functions 03 and 16, what the protocol database names for these bits).
        const int reg = static_cast<int>(address / kBitsPerRegister);
        const auto mask = static_cast<std::uint16_t>(1u << (address % kBitsPerRegister));
        std::uint16_t word = 0;
        if (modbus_read_registers(m_context, reg, 1, &word) == 1) {
            word = static_cast<std::uint16_t>(value ? (word | mask) : (word & ~mask));
            rc = modbus_write_registers(m_context, reg, 1, &word);
        }
    }
    if (rc != 1) {
        error = "Writing " + span(*a, address, 1) + " on " + m_device +
                " failed: " + modbus_strerror(errno);
        return false;
    }
    return true;
}

std::vector<LinkRange> groupRanges(std::vector<LinkRange> ranges)
{
    std::erase_if(ranges, [](const LinkRange &r) { return r.count == 0; });
    std::sort(ranges.begin(), ranges.end(), [](const LinkRange &a, const LinkRange &b) {
        return std::tie(a.bits, a.device, a.first) < std::tie(b.bits, b.device, b.first);
    });
    std::vector<LinkRange> groups;
    for (const LinkRange &r : ranges) {
        std::uint64_t first = r.first;
        const std::uint64_t end = std::uint64_t{r.first} + r.count;
        if (!groups.empty()) {
            LinkRange &last = groups.back();
            const std::uint64_t lastEnd = std::uint64_t{last.first} + last.count;
            if (last.bits == r.bits && last.device == r.device && first <= lastEnd) {
                // Grow the open group up to one request, then start new ones.
                const std::uint64_t grown =
                    std::min<std::uint64_t>(std::max(lastEnd, end), last.first + perRequest(last));
                last.count = static_cast<std::uint32_t>(grown - last.first);
                first = std::max(first, grown);
            }
        }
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
