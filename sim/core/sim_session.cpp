/*
 * Opens a download image as a simulator session and prepares it from the command line. A decoding
 * failure becomes a SessionError with its message in both languages. The decoded image is laid
 * into a fresh PageStore; the Link 1 protocol is read from it to load device names, and the
 * PanelSimulator is then built on that store. applyStartOptions checks and writes each --set
 * value, then sets the language and page.
 */
#include "sim/core/sim_session.h"

#include "image/image_decoder.h"
#include "model/settings_record.h"

namespace atelion::sim {
namespace {

// Link 1 uses the image's protocol and Link 2 always Modbus RTU. An exception in either load ends
// loading there and keeps whatever lists were already filled.
DeviceLists deviceListsFor(int protocol)
{
    DeviceLists lists;
    try {
        lists.link1 = loadLinkDevices(protocolDbPath(), protocol);
        lists.link2 = loadLinkDevices(protocolDbPath(), kModbusRtuProtocol);
    } catch (const std::exception &) {
        // Without the database the memory is still there, only without its names.
    }
    return lists;
}

SimSession sessionOf(const DecodedImage &image)
{
    SimSession s;
    // The store is filled first because the project, the protocol and the panel are all read from
    // it.
    s.store = std::make_unique<PageStore>();
    s.project = layImageIntoStore(image, *s.store);
    s.protocol = get(*s.store, settings::Link1Protocol);
    s.naming = DeviceNaming::fromLists(deviceListsFor(s.protocol));
    s.panel = std::make_unique<PanelSimulator>(*s.store, s.project.macro, s.naming.shape());
    return s;
}

SessionError unreadable(const DecodeError &e)
{
    return SessionError({"无法读取下载文件: " + e.message, "The image cannot be read: " + e.message});
}

constexpr long long kLowestWord = -32768; // a signed register's lowest
constexpr long long kHighestWord = 65535; // an unsigned register's highest
constexpr int kBitsPerWord = 16;

// The highest address of the device `at` names, in its notation ("D9999"), when it is known
// and `at` lies beyond it.
std::optional<std::string> beyondDevice(const DeviceNaming &naming, const NamedLocation &at)
{
    const auto &lists = at.bit ? naming.bits : naming.words;
    // Device codes of 8 and above use Link 2's list; the index within the list is the code modulo
    // 8.
    const auto &list = lists[at.at.device >= kLink2DeviceOffset ? 1 : 0];
    const auto index = static_cast<std::size_t>(at.at.device % kLink2DeviceOffset);
    // A device that is unknown, or has no positive maximum, has no limit to check.
    if (index >= list.size() || list[index].max <= 0) {
        return std::nullopt;
    }
    const DeviceNaming::Device &d = list[index];
    const auto max = static_cast<std::uint32_t>(d.max);
    // In a numbered bit device the address counts bits, 16 per word, so it is the word index that
    // is compared. With max 99, bit 1599 (word 99) passes and bit 1600 (word 100) is beyond; the
    // last bit named is then 99*16+15 = 1599.
    const std::uint32_t word = at.bit && d.numbered ? at.at.address / kBitsPerWord : at.at.address;
    if (word <= max) {
        return std::nullopt;
    }
    return at.bit ? naming.bitName({at.at.device, d.numbered ? max * kBitsPerWord + kBitsPerWord - 1 : max})
                  : naming.wordName({at.at.device, max});
}

void writeStartValue(SimSession &session, const std::string &name, long long value)
{
    // refuse always throws, so each check below ends the write when it fails.
    const auto refuse = [&](const std::string &zh, const std::string &en) {
        throw StartOptionError({zh, en});
    };
    const std::optional<NamedLocation> at = parseLocation(session.naming, name);
    if (!at) {
        refuse("没有这个地址: " + name, "No device has the address " + name);
    }
    if (const auto last = beyondDevice(session.naming, *at)) {
        refuse(name + " 超出设备的地址范围 (最大 " + *last + ")",
               name + " lies beyond the device's addresses (the last is " + *last + ")");
    }
    const std::string v = std::to_string(value);
    SimMemory &memory = session.panel->memory();
    if (at->bit) {
        // A bit takes only 0 or 1; any other number is refused rather than treated as true.
        if (value != 0 && value != 1) {
            refuse(name + " 是位，只能设为 0 或 1，不能设为 " + v, name + " is a bit: 0 or 1, not " + v);
        }
        memory.setBit(at->at.device, at->at.address, value != 0);
        return;
    }
    // The range covers both signed and unsigned 16-bit readings, so -1 and 65535 are both
    // accepted.
    if (value < kLowestWord || value > kHighestWord) {
        refuse(name + " 是 16 位寄存器 (-32768 ~ 65535)，不能设为 " + v,
               name + " is a 16-bit register (-32768 ~ 65535), not " + v);
    }
    // The cast keeps the low 16 bits, so -1 is stored as 0xFFFF.
    memory.setWord(at->at.device, at->at.address, static_cast<std::uint16_t>(value));
}

} // namespace

SimSession openSession(std::span<const std::uint8_t> image)
{
    const DecodeResult decoded = decodeImage(image);
    if (!decoded.ok()) {
        throw unreadable(decoded.error);
    }
    return sessionOf(*decoded.image);
}

SimSession openSessionFile(const std::filesystem::path &image)
{
    const DecodeResult decoded = decodeImageFile(image);
    if (!decoded.ok()) {
        throw unreadable(decoded.error);
    }
    return sessionOf(*decoded.image);
}

void applyStartOptions(SimSession &session, const SimOptions &options)
{
    for (const auto &[name, value] : options.sets) {
        writeStartValue(session, name, value);
    }
    // The panel language comes from --panel-lang; in a snapshot only, --lang stands in when
    // --panel-lang is absent. Otherwise the panel keeps the language it started with.
    if (const auto language = options.panelLanguage ? options.panelLanguage
                              : options.snapshot    ? options.language
                                                    : std::nullopt) {
        session.panel->setLanguage(*language);
    }
    if (options.page) {
        // showPage returns a message when the image holds no such page, and that message is thrown
        // as it is.
        if (const auto refused = session.panel->showPage(*options.page)) {
            throw SessionError(*refused);
        }
    }
}

void runFor(SimSession &session, long long ms)
{
    // Ticks while t is below ms, so a zero or negative duration runs no tick.
    for (long long t = 0; t < ms; t += kTickMs) {
        session.panel->tick();
    }
}

} // namespace atelion::sim
