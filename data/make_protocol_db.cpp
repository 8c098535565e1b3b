// Build tool: turns data/protocols.txt into the protocol database QVRes.Dat (SQLite, tables
// "sort" and "No<k+1>") and one help page help/Device<k>.htm per protocol.
// Usage: make_protocol_db SOURCE DATABASE HELP_FOLDER
#include "platform/text_trim.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One device row of a protocol table: bit tells bit devices from word devices, dataBit is only
// stored for bit devices, and numbering names the address form checked by checkNumbering.
struct Device
{
    bool bit = false;
    std::string name;
    long max = 0;
    int dataBit = 0;
    std::string numbering;
    std::string description;
};

struct Protocol
{
    std::string name;
    std::vector<Device> devices;
};

// Splits on '|' and trims each field; empty fields between separators are kept, while a trailing
// '|' adds no field.
std::vector<std::string> splitFields(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '|')) {
        fields.emplace_back(atelion::trimWhitespace(field));
    }
    return fields;
}

// Accepts only text that std::stol reads completely: "12a" stops after two of three characters,
// and "" or an out-of-range value throws inside stol and leaves used at 0, so each reaches the
// error.
long number(const std::string &text, int line)
{
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw std::runtime_error("line " + std::to_string(line) + ": \"" + text + "\" is not a number");
    }
    return value;
}

// The bit count and the numbering say the same thing twice; refuse a source where they differ.
void checkNumbering(const Device &d, int line)
{
    // For bit devices dataBit -1 needs hex, 0 dec or oct, 7 byte.bit and any other positive value
    // word.bit; a dataBit below -1 is always refused, as are a negative max and an empty name.
    const std::string &n = d.numbering;
    bool ok = false;
    if (!d.bit) {
        ok = n == "dec" || n == "hex" || n == "oct";
    } else if (d.dataBit == -1) {
        ok = n == "hex";
    } else if (d.dataBit == 0) {
        ok = n == "dec" || n == "oct";
    } else if (d.dataBit == 7) {
        ok = n == "byte.bit";
    } else if (d.dataBit > 0) {
        ok = n == "word.bit";
    }
    if (!ok || d.max < 0 || d.name.empty()) {
        throw std::runtime_error("line " + std::to_string(line) + ": inconsistent device " + d.name);
    }
}

// After trimming, blank lines and lines starting with '#' are skipped, a "protocol|NAME" line
// opens a protocol, and each "word" or "bit" line adds a device to the latest one; error line
// numbers count every physical line, comments included.
std::vector<Protocol> parse(const std::filesystem::path &source)
{
    std::ifstream in(source);
    if (!in) {
        throw std::runtime_error("cannot read " + source.string());
    }
    std::vector<Protocol> protocols;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        const std::string text(atelion::trimWhitespace(raw));
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const auto f = splitFields(text);
        // A "protocol" line with an extra field or an empty name falls through and is rejected
        // below as an unreadable line.
        if (f[0] == "protocol" && f.size() == 2 && !f[1].empty()) {
            protocols.push_back({f[1], {}});
            continue;
        }
        if (protocols.empty()) {
            throw std::runtime_error("line " + std::to_string(line) + ": device before a protocol");
        }
        Device d;
        if (f[0] == "word" && f.size() == 5) {
            // Word line: kind, name, max, numbering, description; dataBit stays 0.
            d = {false, f[1], number(f[2], line), 0, f[3], f[4]};
        } else if (f[0] == "bit" && f.size() == 6) {
            // A bit line carries the data bit between max and numbering.
            d = {true, f[1], number(f[2], line), static_cast<int>(number(f[3], line)), f[4], f[5]};
        } else {
            throw std::runtime_error("line " + std::to_string(line) + ": cannot read \"" + text + "\"");
        }
        checkNumbering(d, line);
        protocols.back().devices.push_back(d);
    }
    return protocols;
}

// Owns one SQLite connection for the object's lifetime; copying is deleted so the handle is closed
// once.
class Db
{
public:
    explicit Db(const std::filesystem::path &file)
    {
        if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK) {
            throw std::runtime_error("cannot create " + file.string());
        }
    }
    ~Db() { sqlite3_close(m_db); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Runs one or more semicolon-separated statements; on failure the SQLite message is copied,
    // freed, and thrown.
    void exec(const std::string &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // Inserts one row of text values; `integerFirst` binds the first value as an integer.
    void insert(const std::string &table, const std::vector<std::string> &values, bool integerFirst)
    {
        // One placeholder per value, e.g. three values give INSERT INTO "t" VALUES(?,?,?); values
        // are bound instead of spliced into the SQL, so quotes in names stay intact.
        std::string sql = "INSERT INTO \"" + table + "\" VALUES(";
        for (std::size_t i = 0; i < values.size(); ++i) {
            sql += i ? ",?" : "?";
        }
        sql += ")";
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            // The Type column is INTEGER, so "0" or "1" goes in as a number; std::stoll throws on
            // text that is not one.
            if (i == 0 && integerFirst) {
                sqlite3_bind_int64(stmt, index, std::stoll(values[i]));
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the text, since values is only borrowed for
                // this call.
                sqlite3_bind_text(stmt, index, values[i].c_str(), -1, SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        // Finalized before rc is checked so the statement is released on failure too.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
    }

private:
    sqlite3 *m_db = nullptr;
};

void writeDatabase(const std::vector<Protocol> &protocols, const std::filesystem::path &file)
{
    // Builds into a sibling file and renames it over DATABASE only after COMMIT, so a failed run
    // leaves no half-written database under the final name; a leftover partial file is removed
    // first because CREATE TABLE sort would fail on it.
    const std::filesystem::path partial = file.string() + ".partial";
    std::filesystem::remove(partial);
    {
        // The inner scope closes the connection before the rename.
        Db db(partial);
        db.exec("BEGIN; CREATE TABLE sort(Name TEXT);");
        for (std::size_t k = 0; k < protocols.size(); ++k) {
            // Tables count from 1 while help pages count from 0: the first protocol gets the first
            // row of sort, table No1 and Device0.htm.
            const std::string table = "No" + std::to_string(k + 1);
            db.insert("sort", {protocols[k].name}, false);
            db.exec("CREATE TABLE " + table
                    + "(Type INTEGER, Name TEXT, MaxNumber TEXT, DataBit TEXT, Numbering TEXT);");
            for (const Device &d : protocols[k].devices) {
                // Word devices store an empty DataBit; max is written as decimal text whatever the
                // numbering.
                db.insert(table,
                          {d.bit ? "1" : "0", d.name, std::to_string(d.max),
                           d.bit ? std::to_string(d.dataBit) : std::string(), d.numbering},
                          true);
            }
        }
        db.exec("COMMIT;");
    }
    std::filesystem::rename(partial, file);
}

// Escapes the four characters that matter in element text and double-quoted attributes; every
// other byte, UTF-8 included, passes through.
std::string html(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string inBase(long value, const std::string &numbering)
{
    std::ostringstream out;
    if (numbering == "oct") {
        out << std::oct << value;
    } else if (numbering == "hex") {
        out << std::hex << std::uppercase << value;
    } else {
        out << value;
    }
    return out.str();
}

std::string range(const Device &d)
{
    const std::string n = html(d.name);
    if (d.numbering == "word.bit" || d.numbering == "byte.bit") {
        return n + "0.0 ~ " + n + std::to_string(d.max) + "." + std::to_string(d.dataBit);
    }
    return n + "0 ~ " + n + inBase(d.max, d.numbering);
}

std::string numberingText(const Device &d)
{
    if (d.numbering == "oct") return "octal";
    if (d.numbering == "hex") return "hexadecimal";
    if (d.numbering == "word.bit") return "word.bit (bit 0 ~ " + std::to_string(d.dataBit) + ")";
    if (d.numbering == "byte.bit") return "byte.bit (bit 0 ~ " + std::to_string(d.dataBit) + ")";
    return "decimal";
}

// Lists only devices of one kind, numbered from 0 in source order within each table.
void writeTable(std::ostream &out, const Protocol &p, bool bits)
{
    out << "<h2>" << (bits ? "Bit devices" : "Word devices") << "</h2>\n"
        << "<table border=\"1\" cellpadding=\"4\">\n"
        << "<tr><th>#</th><th>Device</th><th>Range</th><th>Numbering</th><th>Meaning</th></tr>\n";
    int index = 0;
    for (const Device &d : p.devices) {
        if (d.bit != bits) {
            continue;
        }
        out << "<tr><td>" << index++ << "</td><td>" << html(d.name) << "</td><td>" << range(d)
            << "</td><td>" << numberingText(d) << "</td><td>" << html(d.description)
            << "</td></tr>\n";
    }
    out << "</table>\n";
}

void writeHelp(const std::vector<Protocol> &protocols, const std::filesystem::path &folder)
{
    std::filesystem::create_directories(folder);
    for (std::size_t k = 0; k < protocols.size(); ++k) {
        const Protocol &p = protocols[k];
        std::ofstream out(folder / ("Device" + std::to_string(k) + ".htm"));
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << html(p.name)
            << "</title></head>\n<body>\n<h1>" << html(p.name) << "</h1>\n"
            << "<p>PLC devices that organs can address through this protocol. The first word "
               "device is the one of the page-exchange, key and LED registers.</p>\n";
        writeTable(out, p, false);
        writeTable(out, p, true);
        out << "</body></html>\n";
        // Checked once after all writes; a failed open or write leaves the stream in a failed
        // state.
        if (!out) {
            throw std::runtime_error("cannot write the help page of " + p.name);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "Usage: make_protocol_db SOURCE DATABASE HELP_FOLDER\n";
        return 2;
    }
    try {
        const auto protocols = parse(argv[1]);
        // A source holding only comments is refused before any file is written.
        if (protocols.empty()) {
            throw std::runtime_error("no protocol in the source");
        }
        writeDatabase(protocols, argv[2]);
        writeHelp(protocols, argv[3]);
    } catch (const std::exception &e) {
        // Every error is prefixed with the source path, even when the database or help pages
        // failed.
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
