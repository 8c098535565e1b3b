#pragma once

#include "model/message.h"

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 has them: fields separated by commas, records by CRLF
// (a bare LF is read as well), a field holding a comma, a quote or a line break in double quotes
// with its quotes doubled.
namespace atelion {

using CsvRecord = std::vector<std::string>;

// One record with its line ending.
std::string csvLine(const CsvRecord &fields);

struct CsvRecordAt
{
    int line = 0; // first line of the record, from 1
    CsvRecord fields;
};

struct CsvError
{
    int line = 0;
    Message message;
};

struct CsvTable
{
    std::vector<CsvRecordAt> records;
    std::vector<CsvError> errors; // records that could not be read; reading goes on after them
};

// A text cell that a spreadsheet shows as text: a text beginning with "=", "+", "-" or "@" (which
// a spreadsheet would run as a formula) gets a leading "'", and so does one beginning with "'"
// and one of those or another "'", so that textFromCell gives back exactly the text.
std::string textCell(std::string_view text);
std::string textFromCell(std::string_view cell);

// Reads a whole table. A UTF-8 byte order mark at the start is skipped; empty lines are left
// out. A record with a stray quote is reported in `errors` and left out.
CsvTable readCsv(std::string_view text);

} // namespace atelion
