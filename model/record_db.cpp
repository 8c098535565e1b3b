/*
 * Wraps SQLite behind a small record interface. RecordDb opens or creates a database file and
 * builds select, insert, update and delete statements from checked identifiers, with every value
 * passed as a bound parameter of the RAII Statement helper. Query rows come back as DbRow objects
 * of variant values, read with loose conversions between integer, text and blob. SQLite and file
 * errors become DbError, prefixed with the database file name where SQLite has one.
 */
#include "model/record_db.h"

#include "platform/file_io.h"
#include "platform/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace atelion {
namespace {

// Table and column names come from the program, never from outside; still, refuse anything
// that is not a plain identifier before it reaches a statement.
std::string identifier(std::string_view name)
{
    // Only ASCII letters, digits and underscore pass. Pages comes back wrapped in double quotes,
    // ready for SQL; an empty name or "a b" throws DbError.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    if (!plain) {
        throw DbError("Invalid table or column name: " + std::string(name));
    }
    return "\"" + std::string(name) + "\"";
}

// The database's last error, after its file's name: a user with several projects sees which file
// it is about.
std::string errorOf(sqlite3 *db, const std::string &message)
{
    // When the handle has a file name, the message reads like "x.db: no such table: T"; otherwise
    // it is left bare.
    const char *file = sqlite3_db_filename(db, "main");
    return (file && *file ? std::string(file) + ": " : std::string()) + message;
}

std::string errorOf(sqlite3 *db)
{
    return errorOf(db, sqlite3_errmsg(db));
}

class Statement
{
public:
    Statement(sqlite3 *db, const std::string &sql)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw DbError(errorOf(db));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const DbValue &v)
    {
        int rc = SQLITE_OK;
        if (const auto *i = std::get_if<long long>(&v)) {
            rc = sqlite3_bind_int64(m_stmt, index, *i);
        } else if (const auto *s = std::get_if<std::string>(&v)) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a bound temporary, such as
            // the string built in hasTable, may be destroyed before the statement steps.
            rc = sqlite3_bind_text(m_stmt, index, s->data(), static_cast<int>(s->size()),
                                   SQLITE_TRANSIENT);
        } else if (const auto *b = std::get_if<Blob>(&v)) {
            rc = sqlite3_bind_blob(m_stmt, index, b->data(), static_cast<int>(b->size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(m_stmt, index);
        }
        if (rc != SQLITE_OK) {
            throw DbError(errorOf(sqlite3_db_handle(m_stmt)));
        }
    }

    // Steps once; true while a row is available.
    bool step()
    {
        // Any result other than a row or done, SQLITE_BUSY included, becomes DbError.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        throw DbError(errorOf(sqlite3_db_handle(m_stmt)));
    }

    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// A REAL of a damaged file may lie beyond any integer; it reads as the nearest one.
long long realToInteger(double v)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= kLimit) {
        return std::numeric_limits<long long>::max();
    }
    if (v < -kLimit) {
        return std::numeric_limits<long long>::min();
    }
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2, while 1e19 was already
    // clamped to the maximum above.
    return static_cast<long long>(v);
}

DbValue columnValue(sqlite3_stmt *stmt, int i)
{
    // DbValue has no floating alternative, so a REAL column arrives as an integer; NULL becomes
    // monostate.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return static_cast<long long>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return realToInteger(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        // sqlite3_column_bytes is called after sqlite3_column_text, so it counts the bytes of the
        // text just fetched; embedded zero bytes are kept.
        return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(stmt, i));
        return Blob(p, p + sqlite3_column_bytes(stmt, i));
    }
    default:
        return std::monostate{};
    }
}

// Whether this process could write the database and the journal beside it.
bool mayWrite(const std::filesystem::path &file)
{
    // A bare name such as "p.db" checks the current folder, where SQLite keeps its journal.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

const DbValue *DbRow::find(std::string_view column) const
{
    // Column names match without regard to ASCII case, and the first match wins when a row has two
    // columns of that name.
    for (const auto &[name, value] : fields) {
        if (name.size() == column.size() &&
            std::equal(name.begin(), name.end(), column.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return &value;
        }
    }
    return nullptr;
}

long long DbRow::integer(std::string_view column) const
{
    const DbValue *v = find(column);
    if (v == nullptr) {
        throw DbError("No column " + std::string(column));
    }
    if (const auto *i = std::get_if<long long>(v)) {
        return *i;
    }
    // std::stoll reads a leading number, so " 42" gives 42. Text with no leading number, or one
    // beyond long long, throws DbError naming the column.
    if (const auto *s = std::get_if<std::string>(v)) {
        try {
            return std::stoll(*s);
        } catch (const std::exception &) {
            throw DbError("Column " + std::string(column) + " holds \"" + *s + "\", not a number");
        }
    }
    // NULL and blob values read as 0.
    return 0;
}

std::string DbRow::text(std::string_view column) const
{
    const DbValue *v = find(column);
    if (v == nullptr) {
        throw DbError("No column " + std::string(column));
    }
    if (const auto *s = std::get_if<std::string>(v)) {
        return *s;
    }
    if (const auto *b = std::get_if<Blob>(v)) {
        return std::string(b->begin(), b->end());
    }
    if (const auto *i = std::get_if<long long>(v)) {
        return std::to_string(*i);
    }
    return {};
}

Blob DbRow::blob(std::string_view column) const
{
    const DbValue *v = find(column);
    if (v == nullptr) {
        throw DbError("No column " + std::string(column));
    }
    if (const auto *b = std::get_if<Blob>(v)) {
        return *b;
    }
    if (const auto *s = std::get_if<std::string>(v)) {
        return Blob(s->begin(), s->end());
    }
    return {};
}

RecordDb::RecordDb(sqlite3 *db, std::filesystem::path path) : m_db(db), m_path(std::move(path)) {}

RecordDb::RecordDb(const std::filesystem::path &file, std::string_view /*password*/, bool readOnly)
    : m_path(file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        throw DbError("Database file not found: " + file.string());
    }
    try {
        requireRegularFile(file); // SQLite would wait on a FIFO
    } catch (const FileError &e) {
        throw DbError(e.what());
    }
    // A writer killed mid-transaction leaves a hot journal that only a connection allowed to
    // write rolls back; a reader that may write therefore opens read-write and stays a reader
    // through query_only.
    const bool writable = !readOnly || mayWrite(file);
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // SQLite usually hands back a handle even when opening fails, so failOpen closes m_db before
    // throwing.
    if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        failOpen(m_db ? sqlite3_errmsg(m_db) : "out of memory");
    }
    // Waits up to 2000 ms on a lock held by another connection before a statement reports
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
    // Reading the schema proves this is a database at all (and rolls a hot journal back).
    const char *probe = readOnly && writable
                            ? "pragma query_only = 1; select count(*) from sqlite_master"
                            : "select count(*) from sqlite_master";
    char *err = nullptr;
    if (sqlite3_exec(m_db, probe, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : "unknown error";
        sqlite3_free(err);
        if (sqlite3_extended_errcode(m_db) == SQLITE_READONLY_ROLLBACK) {
            message = "a write to it was interrupted; it is repaired when it is opened once "
                      "with permission to write";
        }
        failOpen(message);
    }
}

void RecordDb::failOpen(const std::string &message)
{
    // sqlite3_close accepts the null handle left when opening ran out of memory.
    sqlite3_close(m_db);
    m_db = nullptr;
    throw DbError("Cannot open " + m_path.string() + ": " + message);
}

RecordDb RecordDb::create(const std::filesystem::path &file, std::string_view schemaSql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DbError("Cannot create " + file.string() + ": " + message);
    }
    // From here the object owns db: if the schema fails, its destructor closes the handle while
    // DbError propagates.
    RecordDb result(db, file);
    result.execute(schemaSql);
    return result;
}

// The moved-from object keeps a null handle, and sqlite3_close on null does nothing, so only one
// destructor closes the database.
RecordDb::RecordDb(RecordDb &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path))
{}

RecordDb::~RecordDb()
{
    sqlite3_close(m_db);
}

void RecordDb::fail(const std::string &what) const
{
    throw DbError(errorOf(m_db, what + ": " + sqlite3_errmsg(m_db)));
}

void RecordDb::execute(std::string_view sql)
{
    char *err = nullptr;
    // sqlite3_exec needs a zero-terminated string, hence the copy of the view. It runs every
    // statement of a semicolon-separated script, and the error text it allocates must be freed
    // with sqlite3_free.
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "unknown error";
        sqlite3_free(err);
        throw DbError(errorOf(m_db, message));
    }
}

bool RecordDb::hasTable(std::string_view table) const
{
    Statement st(m_db, "select 1 from sqlite_master where type='table' and name=?");
    st.bind(1, std::string(table));
    return st.step();
}

std::vector<DbRow> RecordDb::select(std::string_view table,
                                    const std::optional<DbCondition> &where) const
{
    // Column 0 of each result row is the rowid; the table's own columns follow from index 1, which
    // the loop below relies on.
    std::string sql = "select rowid, * from " + identifier(table);
    if (where) {
        sql += " where " + identifier(where->column) + "=?";
    }
    sql += " order by rowid";
    Statement st(m_db, sql);
    if (where) {
        // A condition value of monostate binds NULL, and column=NULL is never true in SQL, so such
        // a query returns no rows.
        st.bind(1, where->value);
    }
    std::vector<DbRow> rows;
    const int columns = sqlite3_column_count(st.get());
    while (st.step()) {
        DbRow row;
        row.rowid = sqlite3_column_int64(st.get(), 0);
        for (int i = 1; i < columns; ++i) {
            row.fields.emplace_back(sqlite3_column_name(st.get(), i), columnValue(st.get(), i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void RecordDb::append(std::string_view table, const DbFields &values)
{
    std::string names;
    std::string marks;
    for (const auto &[name, value] : values) {
        // names and marks are built in the order the second loop binds, so value k lands on
        // placeholder k. An empty DbFields makes "() values ()", which SQLite rejects at prepare
        // with DbError.
        names += (names.empty() ? "" : ",") + identifier(name);
        marks += marks.empty() ? "?" : ",?";
    }
    Statement st(m_db,
                 "insert into " + identifier(table) + " (" + names + ") values (" + marks + ")");
    int i = 1;
    for (const auto &[name, value] : values) {
        st.bind(i++, value);
    }
    st.step();
}

void RecordDb::edit(std::string_view table, long long rowid, const DbFields &values)
{
    std::string assignments;
    for (const auto &[name, value] : values) {
        assignments += (assignments.empty() ? "" : ",") + identifier(name) + "=?";
    }
    // With fields a and b the statement ends "set a=?,b=? where rowid=?": the values bind to 1 and
    // 2, and the rowid binds to 3.
    Statement st(m_db, "update " + identifier(table) + " set " + assignments + " where rowid=?");
    int i = 1;
    for (const auto &[name, value] : values) {
        st.bind(i++, value);
    }
    st.bind(i, rowid);
    st.step();
}

void RecordDb::deleteAll(std::string_view table)
{
    execute("delete from " + identifier(table));
}

void RecordDb::deleteWhereId(std::string_view table, long long id)
{
    Statement st(m_db, "delete from " + identifier(table) + " where ID=?");
    st.bind(1, id);
    st.step();
}

void RecordDb::transaction(const std::function<void()> &work)
{
    // begin immediate takes the write lock before work runs, so a competing writer shows up here
    // rather than midway. It fails with DbError while a transaction is already open, so calls do
    // not nest.
    execute("begin immediate");
    try {
        work();
        execute("commit");
    } catch (...) {
        char *err = nullptr;
        // Errors from the rollback are dropped, so the exception from work or commit is the one
        // rethrown.
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, &err);
        sqlite3_free(err);
        throw;
    }
}

void RecordDb::compactInto(const std::filesystem::path &target)
{
    // VACUUM INTO writes a compacted copy of the whole database to the bound file name and leaves
    // this database as it is.
    Statement st(m_db, "vacuum into ?");
    st.bind(1, target.string());
    st.step();
}

std::filesystem::path ensureTemplateDatabase(const std::string &name, std::string_view schemaSql,
                                             const std::function<void(RecordDb &)> &fill)
{
    const std::filesystem::path file = TempDir() / name;
    if (isOwnFile(file)) {
        return file;
    }
    // A link, another user's file or anything else under the name is not a template of ours.
    std::error_code ec;
    // remove_all clears whatever the name held, a folder included.
    std::filesystem::remove_all(file, ec);
    const std::filesystem::path building =
        TempDir() / (name + "." + std::to_string(getpid()) + ".new");
    std::filesystem::remove(building, ec);
    try {
        // db is closed at the end of this block, before the rename, so the file is complete when
        // it appears under its final name.
        RecordDb db = RecordDb::create(building, schemaSql);
        if (fill) {
            fill(db);
        }
    } catch (...) {
        std::filesystem::remove(building, ec);
        throw;
    }
    std::filesystem::rename(building, file, ec);
    if (ec) {
        std::filesystem::remove(building, ec);
        throw DbError("Cannot create the template " + file.string() + ": " + ec.message());
    }
    return file;
}

void copyTemplateDatabase(const std::filesystem::path &templateFile,
                          const std::filesystem::path &target)
{
    writeFileAtomic(target, readOwnFile(templateFile));
}

void compactDatabase(const std::filesystem::path &file, std::string_view password)
{
    std::filesystem::path target = file;
    // replace_extension turns "p.db" into "p.$$$", so the copy sits beside the original and the
    // rename stays in one folder.
    target.replace_extension(".$$$");
    std::error_code ec;
    // VACUUM INTO refuses a target that exists and is not empty, so a copy left by an earlier run
    // is removed first.
    std::filesystem::remove(target, ec);
    {
        RecordDb db(file, password);
        db.compactInto(target);
    }
    // Check the copy opens before it replaces the original.
    try {
        // The read-only open runs the schema probe, so a copy that is not a readable database
        // throws here and is deleted.
        RecordDb check(target, password, true);
    } catch (...) {
        std::filesystem::remove(target, ec);
        throw;
    }
    std::filesystem::rename(target, file, ec);
    if (ec) {
        std::filesystem::remove(target, ec);
        throw DbError("Cannot replace " + file.string() + " with its compacted copy");
    }
}

} // namespace atelion
