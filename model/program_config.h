#pragma once

#include "model/message.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The user's preferences between runs: "Atelion.ini", section "configure".
namespace atelion {

inline constexpr const char *kProgramConfigFile = "Atelion.ini";
inline constexpr const char *kConfigSection = "configure";

inline constexpr int kDefaultGridX = 32;
inline constexpr int kDefaultGridY = 16;
inline constexpr int kMinGridSpacing = 2;
inline constexpr int kMaxGridSpacing = 72;
inline constexpr int kPortCount = 8; // COM1..COM8
inline constexpr int kMaxModbusUnit = 255;
inline constexpr int kDefaultAutoSaveMinutes = 5;
inline constexpr int kMaxAutoSaveMinutes = 99; // the dialog field holds two digits
inline constexpr int kMillisecondsPerMinute = 60000;

struct ProgramConfig
{
    std::uint32_t gridColour = 0; // 0x00BBGGRR
    int gridX = kDefaultGridX;    // vertical distance between dot rows
    int gridY = kDefaultGridY;    // horizontal distance between dots
    int comPort = 0;              // 0 = COM1 ... 7 = COM8
    int downMode = 0;
    bool chinese = true;
    bool fontOptimisation = false; // "N23"
    bool gridShown = true;         // "N2"
    bool autoSave = true;
    int autoSaveMinutes = kDefaultAutoSaveMinutes;
    bool backupOnSave = false;
    std::string lastFileCaption; // "&1 " + path, UTF-8
    bool simOverTcp = false;     // online simulation over Modbus TCP, else RTU on comPort
    std::string simTcpHost;      // "host" or "host:port"
    int simTcpUnit = 1;

    friend bool operator==(const ProgramConfig &, const ProgramConfig &) = default;
};

// $XDG_CONFIG_HOME/Atelion/Atelion.ini, else ~/.config/Atelion/Atelion.ini.
std::filesystem::path programConfigPath();

struct ConfigReadResult
{
    ProgramConfig config;
    bool fileFound = false;
};

// Reads the file over `current` (a key that is absent keeps the current value). A value outside
// its range (a grid spacing of 0, an interval of 0, a port above COM8) falls back to its
// built-in default. A missing file gives `current` unchanged with fileFound = false.
// Throws FileError when the file exists but cannot be read.
ConfigReadResult readProgramConfig(const std::filesystem::path &path, const ProgramConfig &current);

// Why the configuration file at `path` is not used, when it exists but cannot be read (larger
// than 1 MiB, not a regular file, unreadable): its settings and its [ports] mapping then fall
// back to their defaults, which the user must be told (the editor's status bar, the command
// line's stderr). Nothing when the file is missing or readable.
std::optional<Message> programConfigWarning(const std::filesystem::path &path);

// Writes every key, keeping the other sections of the file (the serial port names live there).
// Throws FileError.
void writeProgramConfig(const std::filesystem::path &path, const ProgramConfig &config);

// The minutes the save-and-backup dialog accepts: digits only, "0" means 1; nothing when the
// text is not a number of at most two digits.
std::optional<int> parseAutoSaveMinutes(std::string_view text);

} // namespace atelion
