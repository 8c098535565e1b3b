/*
 * Runs the shift verb: it checks the device name, the amount, the link and the page range, opens
 * the project, finds the device in that link's word or bit list, and asks planAddressShift for one
 * change per organ address on the chosen pages. Changes that move nothing are dropped. A single
 * refusal stops the whole run before anything is printed to stdout or written. Otherwise the
 * changes are listed, and then either kept in memory (dry run, or nothing to change) or applied to
 * the page store and saved back to the same path.
 */
#include "cli/verbs.h"

#include "model/project_file.h"
#include "organs/address_shift.h"
#include "organs/organ_catalogue.h"
#include "organs/organ_operand.h"
#include "platform/text_codec.h"

#include <charconv>
#include <iostream>

namespace atelion::cli {
namespace {

// std::from_chars must consume the whole text, so "", "12x" and "+5" are usage errors, as is a
// number outside long. "-3" parses, which lets --by shift addresses down.
long wholeNumber(const std::string &text, const char *option)
{
    long value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) {
        throw UsageError(std::string(option) + " takes a whole number, not \"" + text + "\"");
    }
    return value;
}

// "3-7" or "5"; all pages when absent.
std::pair<int, int> pageRange(const std::optional<std::string> &text)
{
    if (!text) {
        return {1, kMaxPage};
    }
    // "3-7" splits at the dash into 3 and 7. "5" has no dash, so substr(0, npos) is the whole text
    // and first = last = 5. "-3" and "3-" leave an empty side, which wholeNumber refuses.
    const auto dash = text->find('-');
    const long first = wholeNumber(text->substr(0, dash), "--pages");
    const long last =
        dash == std::string::npos ? first : wholeNumber(text->substr(dash + 1), "--pages");
    if (first < 1 || last > kMaxPage || first > last) {
        throw UsageError("--pages takes FIRST-LAST within 1-240, not \"" + *text + "\"");
    }
    // The range check above bounds both ends, so narrowing to int keeps their values.
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Pairs the device as the shift planner names it (kind, link, index in its list) with that list
// entry, which renders operands and gives the range maximum for messages.
struct ChosenDevice
{
    ShiftDevice device;
    OperandDevice info;
};

// The device by its name in the link's word list or bit list; --word or --bit settles a name
// that both lists hold.
ChosenDevice chooseDevice(const DeviceLists &lists, int link, const std::string &name,
                          const Args &args)
{
    // The lists hold GBK names, so the UTF-8 name from the command line is converted before
    // comparing.
    const std::string gbk = utf8ToGbk(name);
    std::vector<ChosenDevice> found;
    const auto search = [&](DeviceKind kind, const std::vector<OperandDevice> &devices) {
        // Every matching index is collected, so any second match in either list makes the name
        // ambiguous below.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (devices[i].name == gbk) {
                // The index i is the device's position in its list, which is how the shift
                // identifies it.
                found.push_back({{kind, link, static_cast<int>(i)}, devices[i]});
            }
        }
    };
    // --bit skips the word list and --word skips the bit list. With both flags nothing is
    // searched, and the name is reported as missing.
    if (!args.flag("--bit")) {
        search(DeviceKind::Word, wordDevices(lists, link));
    }
    if (!args.flag("--word")) {
        search(DeviceKind::Bit, bitDevices(lists, link));
    }
    if (found.empty()) {
        throw std::runtime_error("Link " + std::to_string(link) + " of this project has no " +
                                 "device \"" + name + "\"");
    }
    if (found.size() > 1) {
        throw UsageError("\"" + name + "\" is a word and a bit device; add --word or --bit");
    }
    return found.front();
}

// Prints one tab-separated line: page, slot, the English organ type, then the old operand rendered
// by the device and converted back to UTF-8, followed by the caller's tail.
void printChange(std::ostream &to, const ShiftChange &c, const ChosenDevice &d,
                 const std::string &tail)
{
    to << c.organ.page << "\t" << c.organ.slot << "\t" << organTypeName(c.type, Language::English)
       << "\t" << gbkToUtf8(operandText(d.info, c.from.address, c.from.bit)) << tail << "\n";
}

} // namespace

int runShift(const std::vector<std::string> &argv)
{
    // Only these four options take values; --word, --bit and --dry-run are read as flags.
    const Args args(argv, {"--device", "--by", "--pages", "--link"});
    const std::string &path = args.require(0, "PROJECT.QV3");
    const auto deviceName = args.value("--device");
    const auto byText = args.value("--by");
    if (!deviceName || !byText) {
        throw UsageError("--device and --by are needed");
    }
    const long by = wholeNumber(*byText, "--by");
    // The link defaults to 1.
    const long link = wholeNumber(args.value("--link").value_or("1"), "--link");
    if (link != 1 && link != 2) {
        throw UsageError("--link is 1 or 2");
    }
    // The page range is checked before the project is opened, so a bad --pages fails without
    // reading the file.
    const auto [first, last] = pageRange(args.value("--pages"));

    PageStore store;
    // opened.reserved is kept so that saveProject can write it back.
    const OpenResult opened = openProject(store, path);
    if (!opened.outcome.ok) {
        throw std::runtime_error(opened.outcome.message.en + "\nDetail: " + opened.outcome.detail);
    }
    const DeviceLists lists = ProInitialize(store);
    const ChosenDevice chosen = chooseDevice(lists, static_cast<int>(link), *deviceName, args);
    ShiftPlan plan = planAddressShift(store, addressLimits(lists), chosen.device, by,
                                      organsOnPages(store, first, last));
    // A shift that moves nothing (by 0) changes nothing, and so writes nothing.
    std::erase_if(plan.changes, [](const ShiftChange &c) {
        return c.from.address == c.to.address && c.from.bit == c.to.bit;
    });
    // One organ leaving the range refuses the whole shift. The refusals go to stderr and the store
    // is neither changed nor saved.
    if (!plan.refusals.empty()) {
        // For example, --by 5 on a device whose max is 999 gives the tail " + 5 leaves 0..999".
        const std::string range =
            " + " + std::to_string(by) + " leaves 0.." + std::to_string(chosen.info.max);
        for (const ShiftChange &c : plan.refusals) {
            printChange(std::cerr, c, chosen, range);
        }
        std::cerr << plan.refusals.size() << " organs would leave the device's range; nothing "
                  << "changed\n";
        return kExitRefused;
    }
    for (const ShiftChange &c : plan.changes) {
        printChange(std::cout, c, chosen,
                    " -> " + gbkToUtf8(operandText(chosen.info, c.to.address, c.to.bit)));
    }
    // After the no-op changes are erased, --by 0 always ends here.
    if (plan.changes.empty()) {
        std::cout << "No address changes; nothing saved\n";
        return kExitOk;
    }
    if (args.flag("--dry-run")) {
        std::cout << plan.changes.size() << " addresses would change; nothing saved\n";
        return kExitOk;
    }
    // The store changes in memory first; the file changes only if saveProject succeeds.
    applyAddressShift(store, plan);
    const FileOutcome saved = saveProject(store, path, opened.reserved);
    if (!saved.ok) {
        printMessage(std::cerr, saved.message.en);
        std::cerr << "Detail: " << saved.detail << "\n";
        return kExitRefused;
    }
    std::cout << plan.changes.size() << " addresses changed; saved " << path << "\n";
    return kExitOk;
}

} // namespace atelion::cli
