/*
 * Parses the atelion-sim command line into SimOptions and throws UsageError at the first bad
 * argument. Each option that takes a value reads the next argument through one shared helper.
 * Numbers go through a strict whole-number parse. Checks that involve several options (--port
 * against --tcp, --unit needing --tcp, exactly one image) run after the loop and are skipped when
 * help or version was asked.
 */
#include "sim/core/sim_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace atelion::sim {
namespace {

constexpr int kMaxPage = 240;
constexpr int kMaxScale = 8;
// Twenty-four hours in milliseconds, the longest --run accepted.
constexpr long long kMaxRunMs = 24LL * 3600 * 1000;
constexpr int kMaxTcpPort = 65535;
constexpr int kMaxUnit = 255;

// Accepts only a whole decimal text, with an optional leading minus and nothing after it; empty
// text, "12x", "+5" or a value beyond long long give nothing.
std::optional<long long> integer(const std::string &text)
{
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

} // namespace

const char *const kSimUsage =
    "usage: atelion-sim IMAGE.bin [--set NAME=VALUE]... [--page N] [--run DURATION]\n"
    "                   [--snapshot OUT.png] [--lang zh|en] [--panel-lang zh|en] [--scale N]\n"
    "                   [--online (--port PORT | --tcp HOST[:PORT] [--unit N])]\n"
    "Runs a compiled download image as the panel would.\n"
    "  --set       write a register or bit before the start (D100=42, M3=1, 4X10.3=1)\n"
    "  --page      show page N (its page number) instead of the initial page\n"
    "  --run       let the panel's clock run for DURATION (2s, 500ms) before the snapshot\n"
    "  --snapshot  write the panel's screen as PNG and end, without a window\n"
    "  --lang      the window's language (the editor's when none); in a snapshot, the\n"
    "              panel's when --panel-lang is not given\n"
    "  --panel-lang the panel's language at the start: zh language one, en language two\n"
    "              (the project's when none; the panel's language key switches it)\n"
    "  --scale     pixels per panel pixel, in the window and in the snapshot\n"
    "  --online    run on the memory of a Modbus device: Modbus RTU at --port (COMn or a\n"
    "              device path), or Modbus TCP at --tcp (port 502 when none) with unit --unit\n"
    "              (1 when none); the values --set gives are written to the device first\n"
    "  --version   the program's version and build, then end\n";

std::optional<TcpEndpoint> parseTcpEndpoint(const std::string &text)
{
    TcpEndpoint e;
    // The last colon splits host from port, so "plc:503" gives host plc and port 503. Without a
    // colon the whole text is the host and the port keeps the TcpEndpoint default. "host:" fails
    // the port parse, and ":503" fails for its empty host.
    const std::size_t colon = text.rfind(':');
    e.host = text.substr(0, colon);
    if (colon != std::string::npos) {
        const auto port = integer(text.substr(colon + 1));
        if (!port || *port < 1 || *port > kMaxTcpPort) {
            return std::nullopt;
        }
        e.port = static_cast<int>(*port);
    }
    if (e.host.empty()) {
        return std::nullopt;
    }
    return e;
}

std::optional<long long> parseDuration(const std::string &text)
{
    std::string number = text;
    double factor = 1000;
    // The "ms" suffix is tried before "s" because both end in s. The size checks leave a bare "ms"
    // or "s" as a non-number ("m" or "s") that strtod then rejects. Text without a suffix counts
    // as seconds.
    if (text.size() > 2 && text.ends_with("ms")) {
        number = text.substr(0, text.size() - 2);
        factor = 1;
    } else if (text.size() > 1 && text.ends_with("s")) {
        number = text.substr(0, text.size() - 1);
    }
    char *end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    // The number text must be read to its end and be finite, non-negative and at most 24 hours.
    // For example, "1.5s" gives 1.5 * 1000 = 1500 ms, and "0.4ms" rounds to 0.
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(v) || v < 0
        || v * factor > static_cast<double>(kMaxRunMs)) {
        return std::nullopt;
    }
    return static_cast<long long>(std::llround(v * factor));
}

SimOptions parseSimOptions(const std::vector<std::string> &args)
{
    SimOptions o;
    std::vector<std::string> positional;
    std::optional<int> unit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Returns the argument after the option and advances i past it, so the loop never reads a
        // value as an option; an option given last without a value throws.
        const auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version" || a == "-V") {
            o.version = true;
        } else if (a == "--set") {
            const std::string &v = value();
            const std::size_t eq = v.find('=');
            // Only the text after the first '=' is parsed, as a whole number. A missing '=' or an
            // empty name ("=5") is refused, while the name itself is checked later by
            // writeStartValue.
            const auto n = eq == std::string::npos ? std::nullopt : integer(v.substr(eq + 1));
            if (eq == 0 || !n) {
                throw UsageError("--set takes NAME=VALUE with a whole number, not \"" + v + "\"");
            }
            o.sets.emplace_back(v.substr(0, eq), *n);
        } else if (a == "--run") {
            const auto ms = parseDuration(value());
            if (!ms) {
                // args[i] is the value here, since value() has already advanced i.
                throw UsageError("--run takes a duration such as 2s or 500ms, not \"" + args[i] + "\"");
            }
            o.runMs = *ms;
        } else if (a == "--page") {
            const auto n = integer(value());
            if (!n || *n < 1 || *n > kMaxPage) {
                throw UsageError("--page takes a page number 1..240, not \"" + args[i] + "\"");
            }
            o.page = static_cast<int>(*n);
        } else if (a == "--snapshot") {
            o.snapshot = value();
        } else if (a == "--lang" || a == "--panel-lang") {
            const std::string &v = value();
            if (v != "zh" && v != "en") {
                throw UsageError(a + " takes zh or en, not \"" + v + "\"");
            }
            (a == "--lang" ? o.language : o.panelLanguage) = v == "en" ? Language::English : Language::Chinese;
        } else if (a == "--scale") {
            const auto n = integer(value());
            if (!n || *n < 1 || *n > kMaxScale) {
                throw UsageError("--scale takes 1..8, not \"" + args[i] + "\"");
            }
            o.scale = static_cast<int>(*n);
        } else if (a == "--online") {
            o.online = true;
        } else if (a == "--port") {
            o.port = value();
        } else if (a == "--tcp") {
            o.tcp = parseTcpEndpoint(value());
            if (!o.tcp) {
                throw UsageError("--tcp takes HOST or HOST:PORT, not \"" + args[i] + "\"");
            }
        } else if (a == "--unit") {
            const auto n = integer(value());
            if (!n || *n < 0 || *n > kMaxUnit) {
                throw UsageError("--unit takes 0..255, not \"" + args[i] + "\"");
            }
            unit = static_cast<int>(*n);
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("unknown option \"" + a + "\"");
        } else {
            positional.push_back(a);
        }
    }
    // Help and version return before the checks below, so "--help" alone, without an image,
    // succeeds.
    if (o.help || o.version) {
        return o;
    }
    if (o.tcp && !o.port.empty()) {
        throw UsageError("--port and --tcp name two devices: give one");
    }
    if (unit && !o.tcp) {
        throw UsageError("--unit is the unit behind a Modbus TCP server: give --tcp too");
    }
    // The unit is stored only after the loop, so --unit may come before or after --tcp.
    if (o.tcp && unit) {
        o.tcp->unit = *unit;
    }
    // Exactly one positional argument, the image; none or two are refused.
    if (positional.size() != 1) {
        throw UsageError("name one image file (IMAGE.bin)");
    }
    o.image = positional.front();
    return o;
}

} // namespace atelion::sim
