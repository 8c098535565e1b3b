// Every reader of a named file refuses what is not a regular file before it reads: a FIFO
// would otherwise hold the editor at start-up or a command for ever.
#include "model/language_file.h"
#include "model/program_config.h"
#include "model/project_file.h"
#include "model/record_db.h"
#include "tests/support/fifo.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

TEST(NamedFileReaders, readersRefuseAFifoWithoutBlocking)
{
    test::ScratchDir dir;
    const auto fifo = dir / "pipe";
    test::makeFifo(fifo);
    PageStore store;
    struct Case
    {
        const char *name;
        std::function<std::string()> read; // the refusal's text; empty when nothing was refused
    };
    const auto refusal = [](const auto &read) {
        return [read]() -> std::string {
            try {
                read();
            } catch (const std::exception &e) {
                return e.what();
            }
            return {};
        };
    };
    const Case cases[] = {
        {"project file",
         [&] {
             const OpenResult r = openProject(store, fifo);
             return r.outcome.ok ? std::string() : r.outcome.detail;
         }},
        {"program configuration", refusal([&] { readProgramConfig(fifo, ProgramConfig{}); })},
        {"language file", refusal([&] { readLanguageFile(fifo); })},
        {"record database", refusal([&] { RecordDb(fifo, ""); })},
        {"record database read-only", refusal([&] { RecordDb(fifo, "", true); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::expectReturnsWithoutBlocking(fifo, [&] {
            const std::string refused = c.read();
            EXPECT_NE(refused.find("is not a regular file"), std::string::npos) << refused;
        });
    }
}

} // namespace
} // namespace atelion
