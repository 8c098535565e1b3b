#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

// The table files of the program (protocol database, macro and picture databases): a small
// record-database interface on SQLite. Rows come back in stored (rowid) order.
namespace atelion {

struct DbError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using Blob = std::vector<std::uint8_t>;
using DbValue = std::variant<std::monostate, long long, std::string, Blob>;

// One row of a query, with its fields by column name.
class DbRow
{
public:
    long long rowid = 0;
    std::vector<std::pair<std::string, DbValue>> fields;

    bool has(std::string_view column) const { return find(column) != nullptr; }
    long long integer(std::string_view column) const;
    std::string text(std::string_view column) const; // TEXT or BLOB bytes, unchanged
    Blob blob(std::string_view column) const;

private:
    const DbValue *find(std::string_view column) const;
};

using DbFields = std::vector<std::pair<std::string, DbValue>>;

struct DbCondition
{
    std::string column;
    DbValue value;
};

class RecordDb
{
public:
    // Opens an existing database file; a missing or unreadable file is an error. The password
    // is part of the interface but the files are not encrypted. A read-only open still rolls
    // back what a killed writer left when this process may write the file.
    RecordDb(const std::filesystem::path &file, std::string_view password, bool readOnly = false);
    // Creates a new database file with the given schema statements.
    static RecordDb create(const std::filesystem::path &file, std::string_view schemaSql);
    RecordDb(RecordDb &&other) noexcept;
    RecordDb &operator=(RecordDb &&) = delete;
    RecordDb(const RecordDb &) = delete;
    ~RecordDb();

    // "select * from table [where column=value]" in stored order.
    std::vector<DbRow> select(std::string_view table,
                              const std::optional<DbCondition> &where = std::nullopt) const;
    bool hasTable(std::string_view table) const;
    void append(std::string_view table, const DbFields &values);
    void edit(std::string_view table, long long rowid, const DbFields &values);
    // "delete * from table"
    void deleteAll(std::string_view table);
    // "delete from table where ID=id"
    void deleteWhereId(std::string_view table, long long id);
    // Runs `work` in one transaction: everything or nothing lands.
    void transaction(const std::function<void()> &work);
    // Writes a compacted copy to `target` (which must not exist); the caller renames it.
    void compactInto(const std::filesystem::path &target);
    void execute(std::string_view sql);

    const std::filesystem::path &path() const { return m_path; }

private:
    RecordDb(sqlite3 *db, std::filesystem::path path);
    [[noreturn]] void fail(const std::string &what) const;
    [[noreturn]] void failOpen(const std::string &message);

    sqlite3 *m_db = nullptr;
    std::filesystem::path m_path;
};

// The program's template database TempDir()/name: created with `schemaSql` and `fill` when
// missing or when what carries the name is not this user's own file (a link, a planted file),
// under a private name renamed into place, so another instance never sees half a template.
// Throws DbError (or TempDirError).
std::filesystem::path ensureTemplateDatabase(const std::string &name, std::string_view schemaSql,
                                             const std::function<void(RecordDb &)> &fill = {});

// Copies a template made by ensureTemplateDatabase to `target`, reading it only when it is still
// this user's own file and not a link. Throws FileError.
void copyTemplateDatabase(const std::filesystem::path &templateFile,
                          const std::filesystem::path &target);

// Compacts a database file in place: writes "<name>.$$$", then renames it over the original.
// The original is never deleted before the compacted copy is complete.
void compactDatabase(const std::filesystem::path &file, std::string_view password);

} // namespace atelion
