#pragma once

#include "compiler/image_writer.h"
#include "compiler/page_block.h"
#include "model/page_store.h"
#include "model/settings_record.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Small builders for the compiler tests: organs placed field by field and expected bytes
// written as plain lists.
namespace atelion::test {

using Bytes = std::vector<std::uint8_t>;

struct Organ
{
    int type = 0;
    int slot = 0;
    std::uint16_t left = 5, top = 5, width = 0, height = 0;
    std::uint32_t back = 0, front = 0;
    std::uint16_t address = 0;
    std::uint8_t operand = 0, optionA = 0, optionB = 0, optionC = 0, optionD = 0;
    std::uint32_t valueA = 0, valueB = 0;
    std::uint16_t paramA = 0, format = 0, flags = 0, paramB = 0;
    std::string text1 = {}, text2 = {}, shortText1 = {}; // GBK
};

inline void place(PageStore &s, int page, const Organ &o)
{
    const int k = o.slot;
    s.set(page, col::OrganType, k, static_cast<std::uint8_t>(o.type));
    s.set(page, col::OrganLeft, k, o.left);
    s.set(page, col::OrganTop, k, o.top);
    s.set(page, col::OrganWidth, k, o.width);
    s.set(page, col::OrganHeight, k, o.height);
    s.set(page, col::OrganBackCol, k, o.back);
    s.set(page, col::OrganFrontCol, k, o.front);
    s.set(page, col::OrganAddress, k, o.address);
    s.set(page, col::OrganOperand, k, o.operand);
    s.set(page, col::OrganOptionA, k, o.optionA);
    s.set(page, col::OrganOptionB, k, o.optionB);
    s.set(page, col::OrganOptionC, k, o.optionC);
    s.set(page, col::OrganOptionD, k, o.optionD);
    s.set(page, col::OrganValueA, k, o.valueA);
    s.set(page, col::OrganValueB, k, o.valueB);
    s.set(page, col::OrganParamA, k, o.paramA);
    s.set(page, col::OrganFormat, k, o.format);
    s.set(page, col::OrganFlags, k, o.flags);
    s.set(page, col::OrganParamB, k, o.paramB);
    s.setText(page, col::OrganText1, k, o.text1);
    s.setText(page, col::OrganText2, k, o.text2);
    s.setText(page, col::OrganShortText1, k, o.shortText1);
}

// A fresh page: every byte of the record 0, then the page created.
inline void freshPage(PageStore &s, int page, const char *name = "P")
{
    const auto r = s.record(page);
    std::fill(r.begin(), r.end(), std::uint8_t{0});
    s.InitPage(page, name);
}

// The page block of one page as the compiler writes it.
inline Bytes pageBlock(PageStore &s, int page)
{
    ImageWriter out;
    writePageBlock(out, s, page);
    return Bytes(out.data().begin(), out.data().end());
}

// The organ records of a page block (everything after its 81-byte header).
inline Bytes organRecords(PageStore &s, int page)
{
    const Bytes block = pageBlock(s, page);
    return Bytes(block.begin() + 81, block.end());
}

// Concatenates byte lists.
inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

} // namespace atelion::test
