#pragma once

#include "model/message.h"
#include "sim/core/memory_link.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The command line of atelion-sim.
namespace atelion::sim {

struct SimOptions
{
    std::filesystem::path image;
    std::vector<std::pair<std::string, long long>> sets; // "D100" = 42, in the given order
    long long runMs = 0;
    std::optional<int> page;
    std::optional<std::filesystem::path> snapshot;
    std::optional<Language> language;      // the window's; a snapshot's panel when no panelLanguage
    std::optional<Language> panelLanguage; // the panel's at the start; else the project's
    int scale = 0; // 0: chosen from the screen
    bool online = false;
    std::string port;
    std::optional<TcpEndpoint> tcp; // --tcp: Modbus TCP instead of the RTU port
    bool help = false;
    bool version = false;
};

struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

extern const char *const kSimUsage;

// Throws UsageError with an English message.
SimOptions parseSimOptions(const std::vector<std::string> &args);

// "HOST" or "HOST:PORT" (port 502 when none).
std::optional<TcpEndpoint> parseTcpEndpoint(const std::string &text);

// "2s", "1500ms", "0.5s" as milliseconds; a plain number is seconds.
std::optional<long long> parseDuration(const std::string &text);

} // namespace atelion::sim
