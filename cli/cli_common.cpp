/*
 * Shared helpers for the command-line verbs. Args splits a verb's arguments into flags, option
 * values and positional arguments, and throws UsageError for a missing value or positional
 * argument. The output helpers turn messages into terminal or JSON text. Two guards throw
 * runtime_error before a verb writes over a project's own files or works on a file that does not
 * open as a project.
 */
#include "cli/cli_common.h"

#include "macro/macro_table.h"
#include "model/program_config.h"
#include "model/project_file.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace atelion::cli {

Args::Args(std::vector<std::string> argv, const std::vector<std::string> &valueOptions)
{
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string &a = argv[i];
        // A lone "-" is taken as positional; any other dash argument not listed in valueOptions is
        // kept as a flag, whether known or not.
        if (a.size() > 1 && a[0] == '-') {
            if (std::find(valueOptions.begin(), valueOptions.end(), a) != valueOptions.end()) {
                if (i + 1 >= argv.size()) {
                    throw UsageError("option " + a + " needs a value");
                }
                // The next argument is consumed as the value even when it starts with a dash, so
                // ["-o", "-x"] gives -o the value "-x".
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
    // When an option is repeated, the first value given wins here; values() returns all of them in
    // order.
    for (const auto &[n, v] : m_values) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Args::values(const std::string &name) const
{
    std::vector<std::string> found;
    for (const auto &[n, v] : m_values) {
        if (n == name) {
            found.push_back(v);
        }
    }
    return found;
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
    // This is done before escaping, so the breaks reach the terminal as newlines rather than as
    // escaped control characters.
    std::replace(out.begin(), out.end(), '\r', '\n');
    to << terminalText(out) << "\n";
}

std::string terminalText(std::string_view text)
{
    return escapeControlCharacters(text, true);
}

void refuseProjectFileAsOutput(const std::filesystem::path &output,
                               const std::filesystem::path &project)
{
    for (const std::filesystem::path &own :
         {project, macroDbPathFor(project), pictureDbPathFor(project), backupPathFor(project)}) {
        std::error_code ec1;
        std::error_code ec2;
        // Resolving the names lets an output that does not exist yet still match; the name
        // comparison only counts when neither path failed to resolve.
        const bool sameName = std::filesystem::weakly_canonical(output, ec1) ==
                              std::filesystem::weakly_canonical(own, ec2);
        if (sameFile(output, own) || (!ec1 && !ec2 && sameName)) {
            throw std::runtime_error(output.string() +
                                     " is the project file, its backup or one of its "
                                     "databases; choose another output file");
        }
    }
}

void requireProject(const std::filesystem::path &project)
{
    const auto store = std::make_unique<PageStore>();
    // The opened store only tests whether the file opens and is discarded on return.
    const OpenResult opened = openProject(*store, project);
    if (!opened.outcome.ok) {
        std::string text = opened.outcome.message.en;
        std::replace(text.begin(), text.end(), '\r', '\n');
        throw std::runtime_error(text + "\nDetail: " + opened.outcome.detail);
    }
}

void warnWhenConfigurationUnused()
{
    if (const auto warning = programConfigWarning(programConfigPath())) {
        printMessage(std::cerr, warning->en);
    }
}

std::string jsonEscape(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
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
