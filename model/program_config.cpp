/*
 * Loads, checks and saves the user's preferences through IniFile, all under the configure section.
 * readProgramConfig lays the file's keys over a given configuration, with readInt and readBool
 * deciding per key between the current value, the file's value and a default. programConfigWarning
 * loads the file a second time only to turn a read failure into a two-language message.
 * writeProgramConfig loads before saving so that other sections survive.
 */
#include "model/program_config.h"

#include "model/ini_file.h"
#include "platform/file_io.h"

#include <charconv>
#include <cstdlib>
#include <optional>

namespace atelion {
namespace {

std::optional<long long> parseInteger(const std::optional<std::string> &text)
{
    // An absent text and an empty text both give nothing. The whole text must be an integer with
    // no spaces, though a leading minus is accepted.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    long long v = 0;
    const char *end = text->data() + text->size();
    const auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end) {
        return std::nullopt;
    }
    return v;
}

// An absent key keeps the current value; a present key outside [lo, hi] gives the default.
int readInt(const IniFile &ini, const char *key, int current, long long lo, long long hi,
            int fallback)
{
    const std::optional<std::string> text = ini.value(kConfigSection, key);
    if (!text) {
        return current;
    }
    const std::optional<long long> v = parseInteger(text);
    // Example with GriX: "0" or "abc" gives the default 32, "20" gives 20, and an absent key keeps
    // the current value.
    return v && *v >= lo && *v <= hi ? static_cast<int>(*v) : fallback;
}

bool readBool(const IniFile &ini, const char *key, bool current, bool fallback)
{
    const std::optional<std::string> text = ini.value(kConfigSection, key);
    if (!text) {
        return current;
    }
    const std::optional<long long> v = parseInteger(text);
    // Any nonzero integer is true; text such as "yes" gives the fallback.
    return v ? *v != 0 : fallback;
}

const char *boolText(bool b)
{
    return b ? "1" : "0";
}

} // namespace

std::filesystem::path programConfigPath()
{
    std::filesystem::path base;
    // Empty variables count as unset. With neither variable set, the folder goes under the system
    // temporary directory.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char *home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "Atelion" / kProgramConfigFile;
}

ConfigReadResult readProgramConfig(const std::filesystem::path &path, const ProgramConfig &current)
{
    std::error_code ec;
    // The error_code form does not throw; an error in the check is treated like a missing file.
    if (!std::filesystem::exists(path, ec)) {
        return {current, false};
    }
    const IniFile ini = IniFile::load(path);
    const ProgramConfig defaults;
    ProgramConfig c = current;
    const std::optional<std::string> colour = ini.value(kConfigSection, "GriddingColor");
    // Unlike readInt, a colour that is not a number or exceeds 0xFFFFFF keeps the current value
    // instead of a default.
    if (const auto v = parseInteger(colour); v && *v >= 0 && *v <= 0xFFFFFF) {
        c.gridColour = static_cast<std::uint32_t>(*v);
    }
    c.gridX = readInt(ini, "GriX", c.gridX, kMinGridSpacing, kMaxGridSpacing, kDefaultGridX);
    c.gridY = readInt(ini, "GriY", c.gridY, kMinGridSpacing, kMaxGridSpacing, kDefaultGridY);
    c.comPort = readInt(ini, "ComPort", c.comPort, 0, kPortCount - 1, 0);
    c.downMode = readInt(ini, "DownMode", c.downMode, 0, 0xFFFF, 0);
    c.chinese = readBool(ini, "Language", c.chinese, defaults.chinese);
    c.fontOptimisation = readBool(ini, "N23", c.fontOptimisation, defaults.fontOptimisation);
    c.gridShown = readBool(ini, "N2", c.gridShown, defaults.gridShown);
    // This key is read as a number in 0..1 with fallback 1, so "2" turns auto-save on. The same
    // "2" for AutoTempBakFun below turns the backup off, while readBool would treat both as true.
    c.autoSave = readInt(ini, "AutoSavBakFun", c.autoSave ? 1 : 0, 0, 1, 1) == 1;
    c.autoSaveMinutes = readInt(ini, "AutoSavBakInterval", c.autoSaveMinutes, 1,
                                kMaxAutoSaveMinutes, kDefaultAutoSaveMinutes);
    c.backupOnSave = readInt(ini, "AutoTempBakFun", c.backupOnSave ? 1 : 0, 0, 1, 0) == 1;
    // Text keys are taken verbatim when present, even when empty.
    if (auto last = ini.value(kConfigSection, "LastFileOpenItem")) {
        c.lastFileCaption = *last;
    }
    c.simOverTcp = readBool(ini, "SimOnlineTcp", c.simOverTcp, defaults.simOverTcp);
    if (auto host = ini.value(kConfigSection, "SimTcpHost")) {
        c.simTcpHost = *host;
    }
    c.simTcpUnit = readInt(ini, "SimTcpUnit", c.simTcpUnit, 0, kMaxModbusUnit, defaults.simTcpUnit);
    return {c, true};
}

std::optional<Message> programConfigWarning(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    try {
        // The loaded document is discarded; only whether loading throws matters.
        IniFile::load(path);
    } catch (const FileError &e) {
        // The reason names the file.
        return Message{std::string("配置文件未被使用：") + e.what() +
                           "。设置和 [ports] 串口映射使用默认值。",
                       std::string("The configuration file is not used: ") + e.what() +
                           ". The settings and the [ports] mapping of COM1..COM8 fall back "
                           "to their defaults."};
    }
    return std::nullopt;
}

void writeProgramConfig(const std::filesystem::path &path, const ProgramConfig &c)
{
    // A missing file loads as an empty document. A file that cannot be read throws here, before
    // anything is written.
    IniFile ini = IniFile::load(path);
    const auto put = [&](const char *key, const std::string &value) {
        ini.setValue(kConfigSection, key, value);
    };
    put("GriddingColor", std::to_string(c.gridColour));
    put("GriX", std::to_string(c.gridX));
    put("GriY", std::to_string(c.gridY));
    put("ComPort", std::to_string(c.comPort));
    put("DownMode", std::to_string(c.downMode));
    // "1" and "0" parse back through readBool and readInt.
    put("Language", boolText(c.chinese));
    put("N23", boolText(c.fontOptimisation));
    put("N2", boolText(c.gridShown));
    put("AutoSavBakFun", boolText(c.autoSave));
    put("AutoSavBakInterval", std::to_string(c.autoSaveMinutes));
    put("AutoTempBakFun", boolText(c.backupOnSave));
    put("LastFileOpenItem", c.lastFileCaption);
    put("SimOnlineTcp", boolText(c.simOverTcp));
    put("SimTcpHost", c.simTcpHost);
    put("SimTcpUnit", std::to_string(c.simTcpUnit));
    ini.save(path);
}

std::optional<int> parseAutoSaveMinutes(std::string_view text)
{
    // Example: "0" gives 1, "07" gives 7, and "100" and " 5" give nothing, so any result lies in
    // 1..99.
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        v = v * 10 + (ch - '0');
    }
    return v == 0 ? 1 : v;
}

} // namespace atelion
