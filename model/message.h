#pragma once

#include <string>

// Every text composed in code exists in both interface languages.
namespace atelion {

enum class Language { Chinese, English };

struct Message
{
    std::string zh;
    std::string en;

    const std::string &in(Language language) const
    {
        return language == Language::English ? en : zh;
    }
    bool empty() const { return zh.empty() && en.empty(); }
};

} // namespace atelion
