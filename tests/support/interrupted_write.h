#pragma once

#include "model/record_db.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace atelion::test {

// Leaves `file` as a writer killed in the middle of a transaction leaves it: the rows of `table`
// deleted and enough new pages written that the database file itself changed, and a hot
// rollback journal beside it that holds the old content.
inline void killWriterMidTransaction(const std::filesystem::path &file, const std::string &table)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            RecordDb db(file, "");
            // A one-page cache makes the changes spill into the database file before commit.
            db.execute("pragma cache_size=1; begin; delete from " + table +
                       "; create table interrupted(x); "
                       "with recursive n(i) as (select 1 union all select i + 1 from n where "
                       "i < 300) insert into interrupted select randomblob(1000) from n;");
            ::kill(::getpid(), SIGKILL); // before the connection could roll back on closing
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not killed mid-transaction";
    ASSERT_TRUE(std::filesystem::exists(file.string() + "-journal"));
}

} // namespace atelion::test
