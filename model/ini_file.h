#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Windows-profile style INI file ("[section]" headers, "key=value" lines). Lines it does not
// change are written back as they were, so sections owned by other parts of the program survive.
namespace atelion {

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(std::string_view text);

    // Reads the file; a missing file gives an empty document. Throws FileError on read errors.
    static IniFile load(const std::filesystem::path &path);
    // Writes atomically, creating the folder when missing. Throws FileError.
    void save(const std::filesystem::path &path) const;

    // Keys and section names compare without regard to ASCII case.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    std::vector<std::string> m_lines;
};

} // namespace atelion
