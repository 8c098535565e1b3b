// atelion-cli killed with SIGKILL while it writes a project, a macro database or a picture
// library, or while it changes several files of a project at once (`new --force`, `texts
// import`): afterwards the files hold either what they held before or what the command was
// writing, never anything broken or mixed, and once the next write of the same kind has run no
// temporary file or journal is left in the project folder.
//
// Half of the kills fall anywhere in the command's life (start, reading, writing, exit); the
// other half fall inside the write itself: from the moment its temporary file or journal
// appears to the moment the command ends, as measured on unkilled runs.
#include "macro/mac_file.h"
#include "macro/macro_table.h"
#include "model/project_commit.h"
#include "model/project_file.h"
#include "model/record_db.h"
#include "organs/picture_library.h"
#include "platform/file_io.h"
#include "platform/picture_codec.h"
#include "tests/reliability/killed_run.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr int kCalibrationRuns = 3;
// Kill moments reach a little past the measured end, so that some runs end by themselves.
constexpr double kReach = 1.2;

enum class Found { Old, New, Broken };

// One kind of write a user's command makes, and how to tell the file before it from after it.
class Write
{
public:
    virtual ~Write() = default;
    // The project and its first state; the source files go to `sources`.
    virtual void prepare(const fs::path &project, const fs::path &sources) = 0;
    virtual std::vector<std::string> command() const = 0;
    // Name prefix of the file that appears when the write begins.
    virtual std::string trigger() const = 0;
    // What is on disk now; `detail` says why it is broken.
    virtual Found read(std::string &detail) const = 0;
    // A write ran to its end: what it wrote is now the old state.
    virtual void advance() = 0;
    // The files a project folder may hold once the write is done.
    virtual std::set<std::string> files() const = 0;

protected:
    fs::path m_project;
};

// The first file of a change of several project files, the moment such a change begins.
std::string stagedTrigger(const fs::path &project)
{
    return stagedPrefix(project);
}

// `new --force` over an existing project with its databases: the project file is replaced and
// the ".M" and ".PIC" removed, all in one change.
class ProjectSave final : public Write
{
public:
    void prepare(const fs::path &project, const fs::path &) override
    {
        m_project = project;
        advance();
    }
    std::vector<std::string> command() const override
    {
        return {ATELION_CLI, "new", "--force", m_project.string()};
    }
    std::string trigger() const override { return stagedTrigger(m_project); }
    // Read as the next open does, which finishes or rolls back a change left halfway.
    Found read(std::string &detail) const override
    {
        auto store = std::make_unique<PageStore>();
        const OpenResult opened = openProject(*store, m_project);
        std::error_code ec;
        const bool macro = fs::exists(macroDbPathFor(m_project), ec);
        const bool pictures = fs::exists(pictureDbPathFor(m_project), ec);
        if (opened.outcome.ok && readFile(m_project) == m_old && macro && pictures) {
            return Found::Old;
        }
        if (opened.outcome.ok && store->lastUsedPage() == 1 &&
            store->pageAttr(1, attr::Name) == kFirstPageName && !macro && !pictures) {
            return Found::New;
        }
        detail = "neither the old project with its databases nor a new one without them (" +
                 opened.outcome.detail + ", .M " + (macro ? "present" : "missing") + ", .PIC " +
                 (pictures ? "present" : "missing") + ")";
        return Found::Broken;
    }
    // The old project with its databases again, so that every run replaces something.
    void advance() override
    {
        PageStore store;
        newProject(store, "1111");
        store.InitPage(2, "Old");
        ASSERT_TRUE(saveProject(store, m_project, {}).ok);
        MacroTable table;
        table[0] = {1, 0, 1, 10, 0, 7, 0, 0, "old"};
        saveMacroTable(m_project, table);
        PictureLibrary().ADOConnected(m_project);
        m_old = readFile(m_project);
    }
    std::set<std::string> files() const override { return {m_project.filename().string()}; }

private:
    std::vector<std::uint8_t> m_old;
};

// `texts import` of a table that changes a page name and a macro comment: the ".QV3" and the
// ".M" change together.
class TextsImport final : public Write
{
public:
    void prepare(const fs::path &project, const fs::path &sources) override
    {
        m_project = project;
        for (int t = 0; t < 2; ++t) {
            m_tables[t] = sources / ("texts" + std::to_string(t) + ".csv");
            const std::string csv = "page,slot,field,language one,language two\r\n"
                                    "1,,name," + name(t) + ",\r\n"
                                    "macro,1,comment," + comment(t) + ",\r\n";
            writeFileAtomic(m_tables[t], std::span(reinterpret_cast<const std::uint8_t *>(
                                                       csv.data()),
                                                   csv.size()));
        }
        PageStore store;
        newProject(store, "1111");
        store.InitPage(1, name(0));
        ASSERT_TRUE(saveProject(store, project, {}).ok);
        MacroTable table;
        table[0] = {1, 0, 1, 10, 0, 7, 0, 0, comment(0)};
        saveMacroTable(project, table);
    }
    std::vector<std::string> command() const override
    {
        return {ATELION_CLI, "texts", "import", m_project.string(),
                m_tables[1 - m_current].string()};
    }
    std::string trigger() const override { return stagedTrigger(m_project); }
    Found read(std::string &detail) const override
    {
        auto store = std::make_unique<PageStore>();
        const OpenResult opened = openProject(*store, m_project);
        if (!opened.outcome.ok) {
            detail = opened.outcome.detail;
            return Found::Broken;
        }
        try {
            const std::string page(store->pageAttr(1, attr::Name));
            const std::string note = loadMacroTable(m_project).table[0].comment;
            for (const int t : {m_current, 1 - m_current}) {
                if (page == name(t) && note == comment(t)) {
                    return t == m_current ? Found::Old : Found::New;
                }
            }
            detail = "page name " + page + " beside macro comment " + note;
        } catch (const std::exception &e) {
            detail = e.what();
        }
        return Found::Broken;
    }
    void advance() override { m_current = 1 - m_current; }
    std::set<std::string> files() const override
    {
        return {m_project.filename().string(), macroDbPathFor(m_project).filename().string()};
    }

private:
    static std::string name(int t) { return "Page" + std::to_string(t); }
    static std::string comment(int t) { return "note" + std::to_string(t); }

    fs::path m_tables[2];
    int m_current = 0;
};

// `macro import`, alternating between two programs: the ".M" database is rewritten.
class MacroImport final : public Write
{
public:
    void prepare(const fs::path &project, const fs::path &sources) override
    {
        m_project = project;
        m_tables[0][0] = {1, 0, 1, 10, 0, 7, 0, 0, ""};
        m_tables[0][1] = {34, 0, 0, 0, 0, 0, 0, 0, "first"};
        for (int i = 0; i < 60; ++i) {
            m_tables[1][static_cast<std::size_t>(i)] = {
                1, 0, 1,       static_cast<std::uint16_t>(i), 0, static_cast<std::uint16_t>(i * 3),
                0, 0, "second"};
        }
        for (int t = 0; t < 2; ++t) {
            m_files[t] = sources / ("program" + std::to_string(t) + ".Mac");
            writeFileAtomic(m_files[t], encodeMacFile(m_tables[t]));
        }
        PageStore store;
        newProject(store, "1111");
        ASSERT_TRUE(saveProject(store, project, {}).ok);
        saveMacroTable(project, m_tables[0]);
    }
    std::vector<std::string> command() const override
    {
        return {ATELION_CLI, "macro", "import", m_project.string(),
                m_files[1 - m_current].string()};
    }
    std::string trigger() const override
    {
        return macroDbPathFor(m_project).filename().string() + "-journal";
    }
    Found read(std::string &detail) const override
    {
        try {
            const MacroTable table = loadMacroTable(m_project).table;
            if (table == m_tables[m_current]) {
                return Found::Old;
            }
            if (table == m_tables[1 - m_current]) {
                return Found::New;
            }
            detail = "the macro table is neither program";
        } catch (const std::exception &e) {
            detail = e.what();
        }
        return Found::Broken;
    }
    void advance() override { m_current = 1 - m_current; }
    std::set<std::string> files() const override
    {
        return {m_project.filename().string(), macroDbPathFor(m_project).filename().string()};
    }

private:
    MacroTable m_tables[2];
    fs::path m_files[2];
    int m_current = 0;
};

// `pictures add`: a row is appended to the ".PIC" database.
class PictureAdd final : public Write
{
public:
    void prepare(const fs::path &project, const fs::path &sources) override
    {
        m_project = project;
        RgbImage image{24, 16, {}};
        for (int i = 0; i < 24 * 16 * 3; ++i) {
            image.rgb.push_back(static_cast<std::uint8_t>(i * 7));
        }
        m_picture = sources / "pattern.bmp";
        writeFileAtomic(m_picture, encodeBmp(image));
        PageStore store;
        newProject(store, "1111");
        ASSERT_TRUE(saveProject(store, project, {}).ok);
        PictureLibrary library;
        library.ADOConnected(project);
        m_count = library.list().size();
    }
    std::vector<std::string> command() const override
    {
        return {ATELION_CLI, "pictures", "add", m_picture.string(), m_project.string()};
    }
    std::string trigger() const override
    {
        return pictureDbPathFor(m_project).filename().string() + "-journal";
    }
    // Read as the compiler reads it: without writing, every picture decoded.
    Found read(std::string &detail) const override
    {
        try {
            const RecordDb db(pictureDbPathFor(m_project), kPictureDbPassword, true);
            const std::vector<DbRow> rows = db.select(kPictureTable);
            for (const DbRow &row : rows) {
                decodeStoredPicture(row.text("Ext"), row.blob("Pic"));
            }
            if (rows.size() == m_count) {
                return Found::Old;
            }
            if (rows.size() == m_count + 1) {
                return Found::New;
            }
            detail = std::to_string(rows.size()) + " pictures after " + std::to_string(m_count);
        } catch (const std::exception &e) {
            detail = e.what();
        }
        return Found::Broken;
    }
    void advance() override { ++m_count; }
    std::set<std::string> files() const override
    {
        return {m_project.filename().string(), pictureDbPathFor(m_project).filename().string()};
    }

private:
    fs::path m_picture;
    std::size_t m_count = 0;
};

struct Case
{
    const char *name;
    std::unique_ptr<Write> (*make)();
};

// Names the case in the test list.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

template <typename W> std::unique_ptr<Write> make()
{
    return std::make_unique<W>();
}

const Case kCases[] = {
    {"ProjectSave", make<ProjectSave>},
    {"TextsImport", make<TextsImport>},
    {"MacroImport", make<MacroImport>},
    {"PictureAdd", make<PictureAdd>},
};

std::set<std::string> filesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

class CrashSafety : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir / "project");
        fs::create_directories(m_dir / "sources");
        m_write = GetParam().make();
        m_write->prepare(m_dir / "project" / "p.QV3", m_dir / "sources");
    }

    // A write that runs to its end; it leaves the new state and nothing else.
    KilledRun completeWrite()
    {
        const KilledRun run = runAndKill(m_write->command(), {folder(), m_write->trigger(), {}});
        EXPECT_EQ(run.exitCode, 0);
        std::string detail;
        EXPECT_EQ(m_write->read(detail), Found::New) << detail;
        EXPECT_EQ(filesIn(folder()), m_write->files());
        m_write->advance();
        return run;
    }

    fs::path folder() const { return m_dir / "project"; }

    ScratchDir m_dir{ScratchDir::Medium::Memory};
    std::unique_ptr<Write> m_write;
};

TEST_P(CrashSafety, killedWriteLeavesOldOrNewAndTheNextWriteLeavesNoTemporaryFiles)
{
    std::vector<Micros> totals;
    std::vector<Micros> writes;
    for (int i = 0; i < kCalibrationRuns; ++i) {
        const KilledRun run = completeWrite();
        ASSERT_TRUE(run.triggered) << "the write never created " << m_write->trigger();
        totals.push_back(run.total);
        writes.push_back(run.afterTrigger);
    }
    std::sort(totals.begin(), totals.end());
    std::sort(writes.begin(), writes.end());
    const Micros total = totals[kCalibrationRuns / 2];
    const Micros write = writes[kCalibrationRuns / 2];

    std::mt19937 rng(17);
    int old = 0;
    int fresh = 0;
    for (int i = 0; i < kKills; ++i) {
        const bool duringWrite = i % 2 == 1;
        const Micros span = duringWrite ? write : total;
        std::uniform_int_distribution<Micros::rep> moment(
            0, static_cast<Micros::rep>(span.count() * kReach));
        const KillPlan plan{folder(), duringWrite ? m_write->trigger() : "", Micros(moment(rng))};
        runAndKill(m_write->command(), plan);
        std::string detail;
        const Found found = m_write->read(detail);
        ASSERT_NE(found, Found::Broken)
            << "kill " << i << " at " << plan.delay->count() << " us "
            << (duringWrite ? "into the write" : "after the start") << ": " << detail;
        if (found == Found::New) {
            ++fresh;
            m_write->advance();
        } else {
            ++old;
        }
        completeWrite();
        if (HasFailure()) {
            return;
        }
    }
    std::printf("%s: %d kills, old state kept %d times, new state complete %d times "
                "(command %lld us, write %lld us)\n",
                GetParam().name, kKills, old, fresh, static_cast<long long>(total.count()),
                static_cast<long long>(write.count()));
    // Both outcomes occur, or the kills did not cover the write.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, CrashSafety, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return info.param.name;
                         });

} // namespace
} // namespace atelion::test
