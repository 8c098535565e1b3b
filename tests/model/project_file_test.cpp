/*
 * Tests project saving and opening. saveProject writes the store's leading records as one zstd
 * frame, which the zstd tool can read, and openProject decompresses it into a PageStore.
 * openProject reports an OpenResult with the record count, current page, reserved entries and
 * outcome message. Helpers build raw record payloads and frames directly, so tests can feed
 * openProject inputs saveProject would never write and can compare files byte for byte. Further
 * tests cover failure messages, bounded memory on oversized frames, atomic saves, backups, save
 * names, sidecar copying through ProjectCommit, and newProject.
 */
#include "model/project_commit.h"
#include "model/project_file.h"
#include "model/record_db.h"
#include "platform/compression.h"
#include "platform/file_io.h"
#include "tests/support/file_size_limit.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zstd.h>
#include <unistd.h>

namespace atelion {
namespace {

class ProjectFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in tmpl in place. The result is copied into m_dir before
        // tmpl goes out of scope, giving each test its own folder, which TearDown removes.
        char tmpl[] = "/tmp/atelion-pf-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A store with pages 1, 7 and 240 (or the given ones), organs in many slots, texts with
    // bytes beyond their length and padding bytes set.
    static std::unique_ptr<PageStore> richStore(std::initializer_list<int> pages = {1, 7, 240})
    {
        // Page 1 from newProject is removed, so only the listed pages are in use. The fixed seed
        // makes the organ data the same on every run.
        auto store = std::make_unique<PageStore>();
        newProject(*store, "4321");
        store->RemovePage(1);
        std::mt19937 rng(42);
        for (int p : pages) {
            store->InitPage(p, "Page" + std::to_string(p));
            auto r = store->record(p);
            // Every third slot from 0 to 198 gets a type, position, value and text.
            for (int s = 0; s < 200; s += 3) {
                store->set(p, col::OrganType, s, static_cast<std::uint8_t>(1 + s % 11));
                store->set(p, col::OrganLeft, s, static_cast<std::uint16_t>(rng()));
                store->set(p, col::OrganValueA, s, static_cast<std::uint32_t>(rng()));
                store->setText(p, col::OrganText1, s, "t" + std::to_string(s));
            }
            // The raw writes go through the record view taken above. They set bytes that the typed
            // setters never touch, which a byte-for-byte round trip must still keep.
            r[col::OrganText1.offset + 40] = 0x5A; // beyond a text's length
            r[189141] = 0xEE;                      // padding
            r[193766] = 0xEF;
            r[kRecordSize - 1] = 0xF0;
        }
        return store;
    }

    static std::vector<std::uint8_t> rawOf(const PageStore &store, int records)
    {
        // The store's bytes start with record 0. For example, 241 records cover record 0 and pages
        // 1 to 240.
        const auto b = store.bytes().first(static_cast<std::size_t>(records) * kRecordSize);
        return {b.begin(), b.end()};
    }

    static std::vector<std::uint8_t> rawOfFile(const std::filesystem::path &file)
    {
        const auto frame = readFile(file);
        // The buffer has room for one record more than kStoreSize, and the result is trimmed to
        // the bytes actually written.
        std::vector<std::uint8_t> raw(kStoreSize + kRecordSize);
        raw.resize(ZipDecompression(frame, raw).bytesWritten);
        return raw;
    }

    void writeFrame(const std::filesystem::path &file, const std::vector<std::uint8_t> &raw)
    {
        // Compresses any payload and writes it as a file, skipping saveProject, so tests can hand
        // openProject odd record counts or damaged records.
        writeFileAtomic(file, ZipCompress(raw));
    }

    std::filesystem::path m_dir;
};

TEST_F(ProjectFileTest, SavedRecordCountFollowsHighestUsedPage)
{
    struct Case
    {
        const char *name;
        std::vector<int> pages;
        int records;
    };
    // The table expects 2 records with no page, 9 when page 7 is the highest, and 241 for page
    // 240.
    const Case cases[] = {
        {"no page", {}, 2},
        {"highest page 7", {2, 7}, 9},
        {"page 240", {240}, 241},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_unique<PageStore>();
        newProject(*store, "1111");
        store->RemovePage(1);
        for (int p : c.pages) {
            store->InitPage(p, "x");
        }
        const auto file = m_dir / "a.QV3";
        ASSERT_TRUE(saveProject(*store, file, {}).ok);
        EXPECT_EQ(rawOfFile(file).size(), static_cast<std::size_t>(c.records) * kRecordSize);
    }
}

TEST_F(ProjectFileTest, RoundTripIsByteForByte)
{
    auto store = richStore();
    const auto file = m_dir / "a.QV3";
    // The reserved entries saved here are expected back unchanged in OpenResult.
    const ReservedEntries reserved{7, "keep"};
    ASSERT_TRUE(saveProject(*store, file, reserved).ok);
    const auto expected = rawOf(*store, 241);

    auto loaded = std::make_unique<PageStore>();
    const OpenResult r = openProject(*loaded, file);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.detail;
    EXPECT_EQ(r.records, 241);
    EXPECT_EQ(r.currentPage, 1);
    EXPECT_EQ(r.reserved.byte, 7);
    EXPECT_EQ(r.reserved.text, "keep");
    // EXPECT_TRUE on operator== reports only a mismatch, instead of printing both large buffers
    // the way EXPECT_EQ would.
    EXPECT_TRUE(rawOf(*loaded, 241) == expected);
}

TEST_F(ProjectFileTest, ZstdToolReadsTheFile)
{
    auto store = richStore({1, 7});
    const auto file = m_dir / "a.QV3";
    ASSERT_TRUE(saveProject(*store, file, {}).ok);
    const auto out = m_dir / "raw.bin";
    // Runs the external zstd tool. std::system returns 0 only if it succeeded, so the file must be
    // a standard frame. The single quotes keep the paths as single arguments.
    const std::string cmd = "zstd -q -dc '" + file.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // With pages 1 and 7 the file holds 9 records.
    EXPECT_TRUE(readFile(out) == rawOf(*store, 9));
}

TEST_F(ProjectFileTest, OpenAcceptsASingleRecordAndIgnoresRecordsBeyond240)
{
    auto store = richStore({3});
    // Only record 0, with no page record: the open succeeds but reports no current page.
    auto raw = rawOf(*store, 1);
    const auto file = m_dir / "one.QV3";
    writeFrame(file, raw);
    auto loaded = std::make_unique<PageStore>();
    OpenResult r = openProject(*loaded, file);
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(r.records, 1);
    EXPECT_FALSE(r.currentPage.has_value());

    raw = rawOf(*store, 241);
    // Two extra records filled with 0x33 follow the 241. The open is expected to read 241 and
    // report page 3, the only page in use.
    raw.resize(243 * kRecordSize, 0x33);
    writeFrame(file, raw);
    r = openProject(*loaded, file);
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(r.records, 241);
    EXPECT_EQ(r.currentPage, 3);
}

TEST_F(ProjectFileTest, OpenRepairsOldDeviceIndexes)
{
    // The two device settings are set to 0 before writing, and the open is expected to turn each
    // into 8.
    auto store = richStore({1});
    set(*store, settings::FastReadDevice, std::uint32_t{0});
    set(*store, settings::ReservedDevice, std::uint32_t{0});
    const auto file = m_dir / "old.QV3";
    writeFrame(file, rawOf(*store, 2));
    auto loaded = std::make_unique<PageStore>();
    ASSERT_TRUE(openProject(*loaded, file).outcome.ok);
    EXPECT_EQ(get(*loaded, settings::FastReadDevice), 8u);
    EXPECT_EQ(get(*loaded, settings::ReservedDevice), 8u);
}

TEST_F(ProjectFileTest, BadInputsGiveTheirMessageAndLeaveTheStoreCleared)
{
    auto good = richStore({1});
    auto wrongWord = rawOf(*good, 2);
    // Stores only the low byte of 9594 at this offset in record 0. wrongByte sets a different
    // byte, and partial ends 100 bytes into record 1.
    wrongWord[192956] = 9594 & 0xFF;
    auto wrongByte = rawOf(*good, 2);
    wrongByte[160194] = 167;
    auto partial = rawOf(*good, 2);
    partial.resize(kRecordSize + 100);
    const auto frame = ZipCompress(rawOf(*good, 2));

    struct Case
    {
        const char *name;
        std::vector<std::uint8_t> bytes;
        bool wrongVersion; // else the open-failed message
    };
    std::mt19937 rng(1);
    std::vector<std::uint8_t> noise(5000);
    for (auto &b : noise) {
        b = static_cast<std::uint8_t>(rng());
    }
    const Case cases[] = {
        {"empty file", {}, false},
        {"random bytes", noise, false},
        {"truncated frame", std::vector<std::uint8_t>(frame.begin(), frame.begin() + frame.size() / 2), false},
        {"less than one record", ZipCompress(std::vector<std::uint8_t>(1000, 0)), false},
        {"ends inside a record", ZipCompress(partial), false},
        {"check word 9594", ZipCompress(wrongWord), true},
        {"check byte 167", ZipCompress(wrongByte), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = m_dir / "bad.QV3";
        writeFileAtomic(file, c.bytes);
        // A store with pages 1 and 2 is loaded each time. The checks below expect a failed open to
        // leave both pages unused.
        auto store = richStore({1, 2});
        const OpenResult r = openProject(*store, file);
        EXPECT_FALSE(r.outcome.ok);
        if (c.wrongVersion) {
            EXPECT_EQ(r.outcome.message.en, "File is the wrong version ！");
        } else {
            // rfind with position 0 returns 0 only when the message starts with this prefix.
            EXPECT_EQ(r.outcome.message.en.rfind("Open:" + file.string() + " Failed ！\r\rCause:", 0), 0u);
        }
        EXPECT_FALSE(store->IsPageUsed(1));
        EXPECT_FALSE(store->IsPageUsed(2));
    }
    auto store = std::make_unique<PageStore>();
    EXPECT_FALSE(openProject(*store, m_dir / "missing.QV3").outcome.ok);
}

TEST_F(ProjectFileTest, DecompressionBombStaysBounded)
{
    // A frame of 2 GB of zeros, built in pieces so the test itself stays small.
    const auto file = m_dir / "bomb.QV3";
    {
        auto store = std::make_unique<PageStore>();
        newProject(*store, "0000");
        const auto record0 = rawOf(*store, 1);
        // 128 chunks of 16 MiB make 2 GiB of zeros after record 0. Streaming through one context
        // keeps only one chunk and one output buffer in memory.
        std::vector<std::uint8_t> chunk(1 << 24, 0);
        std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx *)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
        std::vector<std::uint8_t> out(ZSTD_CStreamOutSize());
        std::FILE *f = std::fopen(file.c_str(), "wb");
        auto feed = [&](const std::uint8_t *data, size_t size, ZSTD_EndDirective mode) {
            ZSTD_inBuffer in{data, size, 0};
            size_t left = 0;
            do {
                ZSTD_outBuffer o{out.data(), out.size(), 0};
                left = ZSTD_compressStream2(cctx.get(), &o, &in, mode);
                std::fwrite(out.data(), 1, o.pos, f);
            } while (in.pos < in.size || (mode == ZSTD_e_end && left != 0));
        };
        feed(record0.data(), record0.size(), ZSTD_e_continue);
        for (int i = 0; i < 128; ++i) {
            feed(chunk.data(), chunk.size(), ZSTD_e_continue);
        }
        // An empty input with ZSTD_e_end closes the frame.
        feed(nullptr, 0, ZSTD_e_end);
        std::fclose(f);
    }
    // Open in a child process so that its peak memory is its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        auto store = std::make_unique<PageStore>();
        const OpenResult r = openProject(*store, file);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // The store (47 MB) plus small buffers, far from the 2 GB the frame holds.
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        // ru_maxrss is in kilobytes on Linux. The child succeeds only if the open worked, read 241
        // records and grew less than 120 MiB.
        _exit(r.outcome.ok && r.records == 241 && grownKb < 120 * 1024 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash or signal in the child makes WIFEXITED false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProjectFileTest, FailedSaveKeepsThePreviousFile)
{
    auto store = richStore({1});
    const auto file = m_dir / "a.QV3";
    ASSERT_TRUE(saveProject(*store, file, {}).ok);
    const auto before = readFile(file);
    // Page 100 makes the next file larger than the old one, so the halved size limit below makes
    // the write fail.
    store->InitPage(100, "bigger");
    FileOutcome outcome;
    {
        test::FileSizeLimit diskFull(before.size() / 2);
        outcome = saveProject(*store, file, {});
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message.en.rfind("Save:" + file.string() + " Failed", 0), 0u);
    EXPECT_EQ(readFile(file), before);
    // One entry left in the folder means the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1);
}

TEST_F(ProjectFileTest, SaveAndOpenLeaveNothingInTheSharedTempFolder)
{
    // Another instance's G1/G2 files must never be picked up: nothing goes through TempDir.
    const auto runtime = m_dir / "runtime";
    std::filesystem::create_directory(runtime);
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    // XDG_RUNTIME_DIR points at an empty folder while the project is saved and reopened.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    auto store = richStore({1});
    const auto file = m_dir / "a.QV3";
    const bool ok = saveProject(*store, file, {}).ok && openProject(*store, file).outcome.ok;
    // Restores the old value, or unsets the variable if there was none, before the checks below.
    old ? setenv("XDG_RUNTIME_DIR", saved.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::filesystem::is_empty(runtime));
}

TEST_F(ProjectFileTest, SaveIntoMissingFolderFails)
{
    auto store = richStore({1});
    EXPECT_FALSE(saveProject(*store, m_dir / "nofolder" / "a.QV3", {}).ok);
}

TEST_F(ProjectFileTest, BackupKeepsThePreviousVersion)
{
    auto store = richStore({1});
    const auto file = m_dir / "a.QV3";
    ASSERT_TRUE(saveProject(*store, file, {}, {.backup = true}).ok);
    // There was no earlier file, so no backup is expected.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "a.BAK"));
    const auto first = readFile(file);
    store->InitPage(9, "second");
    ASSERT_TRUE(saveProject(*store, file, {}, {.backup = true}).ok);
    // The backup takes the project's stem with a .BAK extension and holds the bytes the file had
    // before this save.
    EXPECT_EQ(readFile(m_dir / "a.BAK"), first);
    EXPECT_NE(readFile(file), first);
}

TEST_F(ProjectFileTest, SavingAProjectOpenedFromItsBackupKeepsIt)
{
    auto store = richStore({1});
    const auto bak = m_dir / "a.BAK";
    ASSERT_TRUE(saveProject(*store, bak, {}).ok);
    ASSERT_TRUE(openProject(*store, bak).outcome.ok);
    store->InitPage(2, "more");
    // The project file is its own backup name here. The test expects the new contents, with page
    // 2, to survive.
    ASSERT_TRUE(saveProject(*store, bak, {}, {.backup = true}).ok);
    auto loaded = std::make_unique<PageStore>();
    ASSERT_TRUE(openProject(*loaded, bak).outcome.ok);
    EXPECT_TRUE(loaded->IsPageUsed(2));
}

TEST(SaveName, FolderOfItsOwn)
{
    struct Case
    {
        const char *name;
        std::string chosen, folder, file;
    };
    // Only the last extension is removed to name the folder. A name without one gets .QV3, and the
    // extension's case is kept.
    const Case cases[] = {
        {"with extension", "/a/b.QV3", "/a/b", "/a/b/b.QV3"},
        {"without extension", "/a/b", "/a/b", "/a/b/b.QV3"},
        {"extension inside the name", "/x/y.QV3.txt", "/x/y.QV3", "/x/y.QV3/y.QV3.txt"},
        {"lower-case extension", "/a/b.qv3", "/a/b", "/a/b/b.qv3"},
        {"Chinese name", "/p/茶叶.QV3", "/p/茶叶", "/p/茶叶/茶叶.QV3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SaveTarget t = resolveSaveName(c.chosen);
        EXPECT_EQ(t.folder.string(), c.folder);
        EXPECT_EQ(t.file.string(), c.file);
    }
}

TEST_F(ProjectFileTest, SaveAsCopiesSidecarsButNeverOntoThemselves)
{
    const auto from = m_dir / "old.QV3";
    // The two sidecar databases sit next to old.QV3, each holding one row with a distinct value.
    for (const auto &[name, value] : {std::pair{"old.PIC", 1LL}, std::pair{"old.M", 2LL}}) {
        RecordDb db = RecordDb::create(m_dir / name, "create table T(V INTEGER)");
        db.append("T", {{"V", value}});
    }
    const auto valueIn = [](const std::filesystem::path &file) {
        return RecordDb(file, "", true).select("T").at(0).integer("V");
    };
    std::filesystem::create_directory(m_dir / "new");
    const auto to = m_dir / "new" / "new.QV3";
    {
        ProjectCommit commit(to);
        copySidecars(from, to, commit);
        // copySidecars only queues the copies in the ProjectCommit; nothing appears at the target
        // until commit().
        EXPECT_FALSE(std::filesystem::exists(m_dir / "new" / "new.M")) << "before the commit";
        commit.commit();
    }
    EXPECT_EQ(valueIn(m_dir / "new" / "new.PIC"), 1);
    EXPECT_EQ(valueIn(m_dir / "new" / "new.M"), 2);

    ProjectCommit same(from);
    // With the same source and target, nothing is queued.
    copySidecars(from, from, same);
    EXPECT_TRUE(same.empty());
}

TEST(NewProject, HasPageOneOnly)
{
    auto store = std::make_unique<PageStore>();
    store->InitPage(5, "old");
    // newProject is expected to replace what the store held: page 5 disappears, and page 1 gets
    // its default name and background.
    newProject(*store, makeSuperPassword());
    EXPECT_TRUE(store->IsPageUsed(1));
    EXPECT_FALSE(store->IsPageUsed(5));
    EXPECT_EQ(store->pageAttr(1, attr::Name), "Window1");
    EXPECT_EQ(store->pageAttr(1, attr::Background), "16776960");
    const auto pw = store->text(0, col::OrganText1, settings::PasswordText);
    EXPECT_EQ(pw.size(), 4u);
    // The password text is expected to be exactly four decimal digits.
    EXPECT_EQ(pw.find_first_not_of("0123456789"), std::string_view::npos);
}

} // namespace
} // namespace atelion
