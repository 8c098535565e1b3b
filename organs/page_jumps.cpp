/*
 * Builds the jump-target list for key rows and handles page numbering: target 0 is the current
 * page, then one entry per project page, then the reserved and system targets. It reads jump
 * targets stored as decimal text in a page's attributes, checks whether a page number is already
 * taken, and moves a page record to a new number. Every user-facing text has Chinese and English
 * forms, chosen by the Language argument.
 */
#include "organs/page_jumps.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <array>

namespace atelion {
namespace {

// Entry i of jumpList is target i only if the project-page loop ends just below this number.
constexpr int kFirstReservedTarget = 241;
constexpr int kFirstSystemTarget = 250;

struct TargetText
{
    const char *zh;
    const char *en;
};
// Targets 250..255: the panel's own pages.
constexpr std::array<TargetText, kJumpTargetCount - kFirstSystemTarget> kSystemPages{{
    {"250: 密码输入画面", "250: Password input Window"},
    {"251: 报警记录画面", "251: Alarm record Window"},
    {"252: 系统画面", "252: System Window"},
    {"253: 系统语言画面", "253: Language Window"},
    {"254: 系统保留", "254: Sys.Reserve"},
    {"255: 系统保留", "255: Sys.Reserve"},
}};

// Any language other than English gets the Chinese text.
const char *in(Language language, const char *zh, const char *en)
{
    return language == Language::English ? en : zh;
}

} // namespace

std::vector<std::string> jumpList(const PageStore &store, Language language)
{
    std::vector<std::string> list;
    list.reserve(kJumpTargetCount);
    list.emplace_back(in(language, "当前页", "Current page"));
    // A page number and name are stored as GBK and converted to UTF-8. An unused page keeps its
    // slot with a fixed filler after its number, so later indices do not shift.
    for (int n = 1; n <= kMaxPage; ++n) {
        if (store.IsPageUsed(n)) {
            list.push_back(gbkToUtf8(store.pageAttr(n, attr::Number)) + ": " +
                           gbkToUtf8(store.pageAttr(n, attr::Name)));
        } else {
            list.push_back(std::to_string(n) + ": ÷÷÷÷÷÷");
        }
    }
    for (int n = kFirstReservedTarget; n < kFirstSystemTarget; ++n) {
        list.push_back(std::to_string(n) + in(language, ": 系统保留", ": Sys.Reserve"));
    }
    for (const TargetText &t : kSystemPages) {
        list.emplace_back(in(language, t.zh, t.en));
    }
    return list;
}

int storedJumpTarget(const PageStore &store, int page, int row)
{
    if (row < 0 || row >= attr::KeyJumpCount) {
        return 0;
    }
    // A non-number, a negative value or a value of 256 or more falls back to 0. For example, "12"
    // gives 12 and "300" gives 0.
    const auto v = parseDecimal(store.pageAttr(page, attr::FirstKeyJump + row));
    return v && *v >= 0 && *v < kJumpTargetCount ? static_cast<int>(*v) : 0;
}

std::string keyRowText(const std::string &name, Language language)
{
    return "[" + name + in(language, "]键", "]Key");
}

std::string jumpLabel(const std::string &rowText, Language language)
{
    return language == Language::English ? "Click" + rowText + " JumpTo:"
                                         : "按 " + rowText + " 跳转至:";
}

bool pageNumberTaken(const PageStore &store, int current, int number)
{
    // The record slot of that number counts unless it is the page being renumbered.
    if (number != current && store.IsPageUsed(number)) {
        return true;
    }
    const std::string text = std::to_string(number);
    // The text is compared exactly, so a stored "07" does not match the number 7.
    for (int p = 1; p <= kMaxPage; ++p) {
        if (p != current && store.IsPageUsed(p) && store.pageAttr(p, attr::Number) == text) {
            return true;
        }
    }
    return false;
}

Message pageInUseMessage(int page)
{
    const std::string n = std::to_string(page);
    return {n + " 号画面已存在 ！", "Window" + n + " already exists ！"};
}

void movePage(PageStore &store, int from, int to)
{
    // The copy happens before RemovePage so the source bytes are still in place when they are
    // read.
    const auto source = store.record(from);
    std::copy(source.begin(), source.end(), store.record(to).begin());
    store.RemovePage(from);
}

} // namespace atelion
