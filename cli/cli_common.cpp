#include "cli/cli_common.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace atelion::cli {

Args::Args(std::vector<std::string> argv, const std::vector<std::string> &valueOptions)
{
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string &a = argv[i];
        if (a.size() > 1 && a[0] == '-') {
            if (std::find(valueOptions.begin(), valueOptions.end(), a) != valueOptions.end()) {
                if (i + 1 >= argv.size()) {
                    throw UsageError("option " + a + " needs a value");
                }
                m_values.emplace_back(a, argv[++i]);
            } else {
                m_flags.push_back(a);
            }
        } else {
            m_positional.push_back(a);
        }
    }
}

bool Args::flag(const std::string &name) const
{
    return std::find(m_flags.begin(), m_flags.end(), name) != m_flags.end();
}

std::optional<std::string> Args::value(const std::string &name) const
{
    for (const auto &[n, v] : m_values) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

const std::string &Args::require(std::size_t n, const char *what) const
{
    if (n >= m_positional.size()) {
        throw UsageError(std::string("missing ") + what);
    }
    return m_positional[n];
}

void printMessage(std::ostream &to, const std::string &text)
{
    std::string out = text;
    std::replace(out.begin(), out.end(), '\r', '\n');
    to << out << "\n";
}

std::string jsonEscape(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace atelion::cli
