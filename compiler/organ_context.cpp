#include "compiler/organ_context.h"

#include "compiler/device_image.h"

namespace atelion {

void TypeCounts::add(int type)
{
    int &n = m_counts.at(static_cast<std::size_t>(type - 1));
    if (n == 255) {
        // The count is one byte; date and time organs expand into several records each.
        const std::string page = std::to_string(m_pageNumber);
        const std::string t = std::to_string(type);
        throw CompileError({"画面 " + page + " 的类型 " + t + " 记录超过 255 个 ！",
                            "Page " + page + " has more than 255 records of type " + t + "!"});
    }
    ++n;
}

void writeGeometry(const OrganContext &c)
{
    c.out.truncatedWord(static_cast<long long>(c.get(col::OrganLeft)) - 5);
    c.out.truncatedWord(static_cast<long long>(c.get(col::OrganTop)) - 5);
    c.out.u16(c.get(col::OrganWidth));
    c.out.u16(c.get(col::OrganHeight));
}

} // namespace atelion
