#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Shared plumbing of the atelion-cli verbs: argument parsing and exit codes.
namespace atelion::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1; // the input was refused; message on stderr
inline constexpr int kExitUsage = 2;

struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Arguments of one verb: options ("--name value" or "--flag") and positional arguments.
class Args
{
public:
    // `valueOptions` lists the options that take a value (e.g. "-o", "--lang").
    Args(std::vector<std::string> argv, const std::vector<std::string> &valueOptions);

    bool flag(const std::string &name) const;
    std::optional<std::string> value(const std::string &name) const;
    // Every value of an option that may be given more than once, in order.
    std::vector<std::string> values(const std::string &name) const;
    const std::vector<std::string> &positional() const { return m_positional; }
    // The n-th positional argument or a usage error naming `what`.
    const std::string &require(std::size_t n, const char *what) const;
    bool helpRequested() const { return flag("--help") || flag("-h"); }

private:
    std::vector<std::string> m_flags;
    std::vector<std::pair<std::string, std::string>> m_values;
    std::vector<std::string> m_positional;
};

// A text for the terminal: control characters other than line feeds and tabs (ESC, BEL, the
// C1 range) shown as "\xNN", so that texts from outside (CSV fields, project texts, file names)
// cannot drive the user's terminal.
std::string terminalText(std::string_view text);

// Prints a message for a terminal: the English text, its "\r" line breaks as newlines.
void printMessage(std::ostream &to, const std::string &text);

// Throws when `output` is, or would replace, the project file, its macro database or its picture
// library (directly, through a link, or before the database exists).
void refuseProjectFileAsOutput(const std::filesystem::path &output,
                               const std::filesystem::path &project);

// Prints on stderr why Atelion.ini is not used when it exists but cannot be read: COM1..COM8 then
// lead to their fallback devices, not to the configured ones.
void warnWhenConfigurationUnused();

// Throws, with the message `info` prints, unless `project` is a project file that opens: verbs
// on a project's databases neither read nor create them beside anything else.
void requireProject(const std::filesystem::path &project);

// Escapes a UTF-8 text for a JSON string literal.
std::string jsonEscape(const std::string &text);

} // namespace atelion::cli
