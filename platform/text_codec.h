#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts of the project are GBK (code page 936) bytes; the user interface speaks UTF-8.
namespace atelion {

// Converts GBK bytes to UTF-8. Invalid sequences become U+FFFD so nothing is silently dropped.
std::string gbkToUtf8(std::string_view gbk);

// Converts UTF-8 to GBK. Characters GBK cannot hold become '?'.
std::string utf8ToGbk(std::string_view utf8);

// Length of the longest prefix of `gbk` of at most maxBytes that does not split a double-byte
// character.
std::size_t gbkCutLength(std::string_view gbk, std::size_t maxBytes);

inline std::string_view cutGbk(std::string_view gbk, std::size_t maxBytes)
{
    return gbk.substr(0, gbkCutLength(gbk, maxBytes));
}

} // namespace atelion
