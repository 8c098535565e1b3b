/*
 * Reads the initial page from the settings record and checks that it names a used page in
 * 1..kMaxPage. Also builds the bilingual error shown when it does not.
 */
#include "compiler/initial_page.h"

#include "model/settings_record.h"

#include <string>

namespace atelion {

std::uint32_t initialPage(const PageStore &store)
{
    return get(store, settings::InitialPage);
}

bool initialPageExists(const PageStore &store)
{
    const std::uint32_t page = initialPage(store);
    // Page 0, or a page above kMaxPage, fails before IsPageUsed is asked.
    return page >= 1 && page <= static_cast<std::uint32_t>(kMaxPage) &&
           store.IsPageUsed(static_cast<int>(page));
}

Message missingInitialPageMessage(std::uint32_t page)
{
    const std::string n = std::to_string(page);
    return {"您设置的初始(主控)画面号: [" + n + "] 不存在！\r请检查或重新设置...",
            "Your initial settings ( Master ) screen number: [" + n +
                "] Does not exist！\rPlease check or to Set up..."};
}

} // namespace atelion
