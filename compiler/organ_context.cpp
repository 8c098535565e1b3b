#include "compiler/organ_context.h"

#include "compiler/device_image.h"

namespace atelion {

void TypeCounts::refuse(int type) const
{
    // The count is one byte; date and time organs expand into several records each.
    const std::string page = std::to_string(m_pageNumber);
    const std::string t = std::to_string(type);
    throw CompileError({"画面 " + page + " 的类型 " + t + " 记录超过 255 个 ！",
                        "Page " + page + " has more than 255 records of type " + t + "!"});
}

} // namespace atelion
