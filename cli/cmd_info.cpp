/*
 * Implements the info verb: it opens a project into a PageStore, sums up each used page by name
 * and organ count per type, and prints that with a few panel settings as text or JSON.
 * summarizePages builds the summaries once; printText and printJson only format them, naming organ
 * types through typeName in the --lang language.
 */
#include "cli/compile_steps.h"
#include "cli/verbs.h"
#include "model/project_file.h"
#include "organs/organ_catalogue.h"
#include "platform/text_codec.h"
#include "platform/version.h"

#include <iostream>
#include <map>

namespace atelion::cli {
namespace {

// Holds a page's number, its name converted from GBK, and its organ count per type code. The
// ordered map keeps types ascending, so every listing comes out in the same order.
struct PageSummary
{
    int number = 0;
    std::string name; // UTF-8
    std::map<int, int> organsPerType;
};

std::vector<PageSummary> summarizePages(const PageStore &store)
{
    std::vector<PageSummary> pages;
    // Pages run from 1 to kMaxPage and unused ones are skipped, so the result holds only used
    // pages in ascending order.
    for (int p = 1; p <= kMaxPage; ++p) {
        if (!store.IsPageUsed(p)) {
            continue;
        }
        PageSummary page{p, gbkToUtf8(store.pageAttr(p, attr::Name)), {}};
        for (int s = 0; s < kSlotCount; ++s) {
            // A type of 0 marks an empty slot and is not counted.
            if (const int type = store.organType(p, s); type != 0) {
                ++page.organsPerType[type];
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// An organ type in words; a code the editor does not create keeps its number.
std::string typeName(int type, Language language)
{
    const std::string_view name = organTypeName(type, language);
    return name.empty() ? "type " + std::to_string(type) : std::string(name);
}

void printText(const PageStore &store, const std::vector<PageSummary> &pages, Language language)
{
    // Only the low six bits of the model setting are printed.
    std::cout << "model: " << (get(store, settings::PanelModel) & 0x3F) << "\n"
              << "link1 protocol: " << get(store, settings::Link1Protocol) << "\n"
              << "initial page: " << get(store, settings::InitialPage) << "\n"
              << "pages: " << pages.size() << "\n";
    for (const PageSummary &page : pages) {
        std::cout << "page " << page.number << " \"" << page.name << "\":";
        // A page with no organs prints "no organs" in place of the list.
        if (page.organsPerType.empty()) {
            std::cout << " no organs";
        }
        bool first = true;
        for (const auto &[type, count] : page.organsPerType) {
            // Entries after the first are separated by ", "; e.g. counts {3:2, 5:1} print the name
            // of type 3 with 2, then the name of type 5 with 1.
            std::cout << (first ? " " : ", ") << typeName(type, language) << " " << count;
            first = false;
        }
        std::cout << "\n";
    }
}

void printJson(const PageStore &store, const std::vector<PageSummary> &pages, Language language)
{
    // The JSON also records the program version, which the text form leaves out.
    std::cout << "{\"atelionVersion\":\"" << programVersion() << "\""
              << ",\"model\":" << (get(store, settings::PanelModel) & 0x3F)
              << ",\"link1Protocol\":" << get(store, settings::Link1Protocol)
              << ",\"initialPage\":" << get(store, settings::InitialPage) << ",\"pages\":[";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageSummary &page = pages[i];
        std::cout << (i ? "," : "") << "{\"number\":" << page.number << ",\"name\":\""
                  << jsonEscape(page.name) << "\",\"organs\":{";
        bool first = true;
        // Keys are type codes and values are counts; organNames below repeats the same keys with
        // names.
        for (const auto &[type, count] : page.organsPerType) {
            std::cout << (first ? "" : ",") << "\"" << type << "\":" << count;
            first = false;
        }
        // The same counts' types in words, by code.
        std::cout << "},\"organNames\":{";
        first = true;
        for (const auto &entry : page.organsPerType) {
            std::cout << (first ? "" : ",") << "\"" << entry.first << "\":\""
                      << jsonEscape(typeName(entry.first, language)) << "\"";
            first = false;
        }
        std::cout << "}}";
    }
    std::cout << "]}\n";
}

} // namespace

int runInfo(const std::vector<std::string> &argv)
{
    const Args args(argv, {"--lang"});
    const std::string &path = args.require(0, "PROJECT.QV3");
    const Language language = languageOption(args.value("--lang"));

    PageStore store;
    const OpenResult opened = openProject(store, path);
    // A failed open prints the English message and its detail on stderr and returns kExitRefused.
    if (!opened.outcome.ok) {
        printMessage(std::cerr, opened.outcome.message.en);
        std::cerr << "Detail: " << opened.outcome.detail << "\n";
        return kExitRefused;
    }
    const auto pages = summarizePages(store);
    if (args.flag("--json")) {
        printJson(store, pages, language);
    } else {
        printText(store, pages, language);
    }
    return kExitOk;
}

} // namespace atelion::cli
