#pragma once

#include "exchange/text_table.h"
#include "model/message.h"

#include <string_view>

// Taking a text table back: every row is checked against the project before anything is
// written, so that a table with one bad row changes nothing.
namespace atelion {

struct TextIssue
{
    int line = 0; // line of the table, from 1
    Message message;
};

struct TextWrite
{
    TextPlace place;
    std::string gbk; // the text as it goes into its place
};

struct TextImport
{
    std::vector<TextWrite> writes;   // only texts that change
    std::vector<TextIssue> errors;   // rows refused: nothing may be written
    std::vector<TextIssue> warnings; // texts that fit their bytes but not their organ's width
    bool accepted() const { return errors.empty(); }
};

// Checks a UTF-8 CSV table against the project's texts (projectTexts of the same store and
// macro). Refused: a malformed row, an unknown page/slot/field, a row given twice, a text that
// GBK cannot hold or that is longer than its field's bytes, a second language for a text that
// has none.
TextImport planTextImport(const PageStore &store, const std::vector<TextEntry> &texts,
                          std::string_view csv);

// Writes one text into the store (pages, settings) or the macro table.
void applyTextWrite(PageStore &store, const TextWrite &write);
void applyTextWrite(MacroTable &macro, const TextWrite &write);

} // namespace atelion
