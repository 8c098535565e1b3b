/*
 * Runs the texts verb. Export collects every text of the project, with the macro table's when one
 * is present, into a CSV table. Import plans the table's writes against the same collected texts
 * and writes nothing if any row is refused. Otherwise page texts go to the page store and macro
 * comments to a copy of the macro table, and both are saved through one ProjectCommit. A project
 * must exist as a regular file before either action starts.
 */
#include "cli/verbs.h"
#include "exchange/dump_sources.h"
#include "exchange/text_import.h"
#include "model/project_commit.h"
#include "model/project_file.h"
#include "platform/file_io.h"

#include <iostream>
#include <memory>

namespace atelion::cli {
namespace {

// A text table of a project with 240 full pages stays far below this.
constexpr std::uintmax_t kMaxTableBytes = 64u << 20;

// The store sits behind a unique_ptr, so returning or moving an OpenedProject moves the pointer
// and not the PageStore.
struct OpenedProject
{
    std::unique_ptr<PageStore> store = std::make_unique<PageStore>();
    OpenResult opened;
    // Empty when readMacroIfPresent finds no macro for the project.
    std::optional<MacroTable> macro;
};

OpenedProject openWithMacro(const std::string &path)
{
    OpenedProject p;
    p.opened = openProject(*p.store, path);
    if (!p.opened.outcome.ok) {
        throw std::runtime_error(path + ": " + p.opened.outcome.message.en + " (" +
                                 p.opened.outcome.detail + ")");
    }
    p.macro = readMacroIfPresent(path);
    return p;
}

// The output name is checked before the project is opened, so a bad OUT.csv fails without reading
// anything.
int exportTexts(const std::string &project, const std::filesystem::path &out)
{
    requireOutputName(out);
    refuseProjectFileAsOutput(out, project);
    const OpenedProject p = openWithMacro(project);
    const std::vector<TextEntry> texts = projectTexts(*p.store, p.macro ? &*p.macro : nullptr);
    const std::string csv = textTableCsv(texts);
    // The CSV string's bytes are written as they are, through writeFileAtomic.
    writeFileAtomic(out, std::span(reinterpret_cast<const std::uint8_t *>(csv.data()), csv.size()));
    std::cout << "Wrote " << out.string() << " (" << texts.size() << " texts)\n";
    return kExitOk;
}

void printIssues(std::ostream &to, const char *what, const std::vector<TextIssue> &issues)
{
    for (const TextIssue &i : issues) {
        to << what << " line " << i.line << ": " << terminalText(i.message.en) << "\n";
    }
}

// The macro comments and the pages change together or not at all, even when the command is
// killed halfway.
void save(OpenedProject &p, const std::string &project, const TextImport &plan)
{
    bool pages = false;
    // The edits go to a copy, so the opened table stays intact for the comparison below.
    std::optional<MacroTable> macro = p.macro;
    for (const TextWrite &w : plan.writes) {
        if (w.place.kind == TextPlace::Kind::MacroComment) {
            applyTextWrite(*macro, w);
        } else {
            applyTextWrite(*p.store, w);
            pages = true;
        }
    }
    ProjectCommit commit(project);
    // The macro database is rewritten only when the edited table differs from the one that was
    // read.
    if (macro && p.macro && *macro != *p.macro) {
        const std::filesystem::path database = macroDbPathFor(project);
        writeMacroTable(commit.copyDatabase(database, database), *macro);
    }
    if (pages) {
        SaveOptions options;
        // Handing the commit to saveProject lets the page file join the same commit as the macro
        // database.
        options.commit = &commit;
        const FileOutcome saved = saveProject(*p.store, project, p.opened.reserved, options);
        if (!saved.ok) {
            // Throwing here skips commit.commit() below.
            throw std::runtime_error("Could not save " + project + ": " + saved.detail);
        }
    }
    commit.commit();
}

int importTexts(const std::string &project, const std::filesystem::path &in)
{
    OpenedProject p = openWithMacro(project);
    // Reading stops at kMaxTableBytes (64 MiB, 64 << 20).
    const std::vector<std::uint8_t> bytes = readFile(in, kMaxTableBytes);
    const std::vector<TextEntry> texts = projectTexts(*p.store, p.macro ? &*p.macro : nullptr);
    const TextImport plan = planTextImport(
        *p.store, texts,
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    // Any refused row ends the import here, before save, with kExitRefused.
    if (!plan.accepted()) {
        printIssues(std::cerr, "refused:", plan.errors);
        std::cerr << "Nothing was changed: " << plan.errors.size() << " row"
                  << (plan.errors.size() == 1 ? "" : "s") << " refused.\n";
        return kExitRefused;
    }
    // Warnings do not stop the import; the summary below counts them as texts wider than their
    // organ.
    printIssues(std::cerr, "warning:", plan.warnings);
    save(p, project, plan);
    std::cout << (plan.writes.empty() ? "No text changed" : "Changed texts") << " in " << project
              << " (" << plan.writes.size() << " entries written, " << plan.warnings.size()
              << " wider than their organ)\n";
    return kExitOk;
}

} // namespace

int runTexts(const std::vector<std::string> &argv)
{
    // No option takes a value, so all three words are positional.
    const Args args(argv, {});
    const auto &pos = args.positional();
    if (pos.size() != 3 || (pos[0] != "export" && pos[0] != "import")) {
        throw UsageError("texts takes export|import PROJECT.QV3 FILE.csv");
    }
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing. It is reported as
    // a missing project with kExitRefused rather than as a usage error.
    if (!std::filesystem::is_regular_file(pos[1], ec)) {
        std::cerr << "Project file not found: " << pos[1] << "\n";
        return kExitRefused;
    }
    return pos[0] == "export" ? exportTexts(pos[1], pos[2]) : importTexts(pos[1], pos[2]);
}

} // namespace atelion::cli
