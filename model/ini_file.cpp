/*
 * Keeps an INI file as its raw lines, so comments, blank lines and key order survive an edit.
 * value() and setValue() scan the lines, tracking which section they are in, and match section and
 * key names ignoring ASCII case. text() joins the lines with CRLF. load() and save() move that
 * text between the lines and the disk.
 */
#include "model/ini_file.h"

#include "platform/file_io.h"
#include "platform/text_trim.h"

#include <algorithm>
#include <cctype>

namespace atelion {
namespace {

// An INI file is a few hundred bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxIniBytes = 1 << 20;

// An ASCII case-insensitive compare. Passing unsigned char keeps negative bytes out of
// std::tolower.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The section name of a "[name]" line, or nothing.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    // Brackets count only after trimming, and the name inside is trimmed again; "[ ]" yields an
    // empty name.
    line = trimWhitespace(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        return trimWhitespace(line.substr(1, line.size() - 2));
    }
    return std::nullopt;
}

struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyValueOf(std::string_view line)
{
    // The split is at the first '=', so a value may itself contain '='. A line that starts with
    // ';' is a comment even when it holds '='.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || trimWhitespace(line).starts_with(';')) {
        return std::nullopt;
    }
    return KeyValue{trimWhitespace(line.substr(0, eq)), trimWhitespace(line.substr(eq + 1))};
}

} // namespace

IniFile::IniFile(std::string_view text)
{
    std::size_t start = 0;
    // A final "\n" adds no empty line, and a "\r" before the newline is dropped. "a\r\nb\n" gives
    // "a" and "b"; empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        m_lines.emplace_back(line);
        start = end + 1;
    }
}

IniFile IniFile::load(const std::filesystem::path &path)
{
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, gives an empty IniFile.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    const std::vector<std::uint8_t> bytes = readFile(path, kMaxIniBytes);
    return IniFile(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

void IniFile::save(const std::filesystem::path &path) const
{
    std::error_code ec;
    // A failure to create the directories is ignored here.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    const std::string t = text();
    writeFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t *>(t.data()), t.size()));
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    // Every section with a matching name is searched. The first matching key in file order wins.
    bool inSection = false;
    for (const std::string &line : m_lines) {
        if (const auto s = sectionOf(line)) {
            inSection = sameName(*s, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyValueOf(line); kv && sameName(kv->key, key)) {
            return std::string(kv->value);
        }
    }
    return std::nullopt;
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // The key is written as given, with no spaces around '='.
    const std::string line = std::string(key) + "=" + std::string(value);
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto s = sectionOf(m_lines[i])) {
            inSection = sameName(*s, section);
            if (inSection) {
                // sectionEnd moves past each non-blank line of a matching section. A new key
                // therefore lands after that section's last entry and before its trailing blank
                // lines, in the last matching section when there are several.
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto kv = keyValueOf(m_lines[i]); kv && sameName(kv->key, key)) {
            m_lines[i] = line;
            return;
        }
        if (!trimWhitespace(m_lines[i]).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!sectionEnd) {
        // A new section is appended after one blank line, unless the file is empty or already ends
        // in a blank line.
        if (!m_lines.empty() && !trimWhitespace(m_lines.back()).empty()) {
            m_lines.emplace_back();
        }
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(line);
        return;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), line);
}

std::string IniFile::text() const
{
    std::string t;
    for (const std::string &line : m_lines) {
        t += line;
        // Every line gets CRLF, the last one included.
        t += "\r\n";
    }
    return t;
}

} // namespace atelion
