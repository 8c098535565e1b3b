#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The language files "apchs.ini" and "apeng.ini": lines "Window.Component.Property=value" that
// name a text of a live window. Parsing lives here; applying them to widgets is the editor's.
namespace atelion {

inline constexpr const char *kChineseLanguageFile = "apchs.ini";
inline constexpr const char *kEnglishLanguageFile = "apeng.ini";

struct LanguageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct LanguageLine
{
    int lineNumber = 0;              // 1-based, for error messages
    std::vector<std::string> path;   // the key split at "."
    std::string value;               // UTF-8
};

// Lines with an empty or blank value and lines without "=" are left out. The text is UTF-8
// when it is valid UTF-8, else GBK.
std::vector<LanguageLine> parseLanguageText(std::string_view bytes);
// Throws LanguageError when the file is missing or unreadable.
std::vector<LanguageLine> readLanguageFile(const std::filesystem::path &path);

// The lines of a string-list value: pieces separated by the two characters "\n"; the piece
// after the last separator is left out.
std::vector<std::string> splitListValue(std::string_view value);

// "Name(3)" -> {"Name", 3}; "Items[2]" -> {"Items", 2}; no index -> -1. Throws LanguageError on
// a malformed index.
struct PathElement
{
    std::string name;
    int index = -1;
};
PathElement parseIndexed(std::string_view element, char open, char close);

} // namespace atelion
