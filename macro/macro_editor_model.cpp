/*
 * Edits a macro table through drafts, with undo, redo, a one-line clipboard and a modified flag.
 * draftFromLine builds a draft from a stored line, chooseCommand adjusts it when the command
 * changes, and lineFromDraft turns it back into a line and reports an undefined operand. Every
 * editing method goes through change, which snapshots the whole table for undo, clears redo and
 * marks the model modified; load and loadMacFile reset the history instead. save runs the label
 * check before it writes the table to the project's database.
 */
#include "macro/macro_editor_model.h"

#include "macro/label_check.h"
#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "model/record_db.h"
#include "platform/text_codec.h"

#include <stdexcept>

namespace atelion {
namespace {

std::uint8_t operandType(const MacroOperandDraft &o)
{
    // For example, a register with bit 3 gives 0x01 | 0x08 | (3 << 4) = 0x39; only the low four
    // bits of the bit number fit.
    std::uint8_t t = o.isRegister ? kOperandRegister : 0;
    if (o.bit) {
        t |= static_cast<std::uint8_t>(kOperandBit | ((*o.bit & 0x0F) << kOperandBitShift));
    }
    return t;
}

MacroOperandDraft operandDraft(std::uint8_t type, std::uint16_t value)
{
    MacroOperandDraft o;
    // Operands read from a stored line are marked defined, so lineFromDraft accepts them back.
    o.defined = true;
    o.isRegister = (type & kOperandRegister) != 0;
    o.value = value;
    if (type & kOperandBit) {
        o.bit = (type >> kOperandBitShift) & 0x0F;
    }
    return o;
}

void checkIndex(int index)
{
    if (index < 0 || index >= kMacroLineCount) {
        throw std::out_of_range("macro line " + std::to_string(index + 1) + " does not exist");
    }
}

} // namespace

MacroDraft draftFromLine(const MacroLine &l)
{
    MacroDraft d;
    d.code = l.code;
    const MacroCommand *command = macroCommand(l.code);
    const int operands = command ? command->operands : 0;
    const std::array<std::pair<std::uint8_t, std::uint16_t>, 3> stored{
        {{l.a1t, l.a1v}, {l.a2t, l.a2v}, {l.a3t, l.a3v}}};
    // Only the operands the command has are read; an unknown code reads none and leaves the
    // draft's default operands.
    for (int i = 0; i < operands; ++i) {
        d.operands[static_cast<std::size_t>(i)] =
            operandDraft(stored[static_cast<std::size_t>(i)].first,
                         stored[static_cast<std::size_t>(i)].second);
    }
    d.dw = (l.bits & kMacroBitDw) != 0;
    d.isSigned = (l.bits & kMacroBitSigned) != 0;
    d.text = l.comment;
    return d;
}

void chooseCommand(MacroDraft &d, int code)
{
    // Operands are cleared only when the command really changes, and each one keeps its constant
    // or register kind where the new command allows it.
    if (d.code != code) {
        for (int i = 0; i < 3; ++i) {
            MacroOperandDraft &o = d.operands[static_cast<std::size_t>(i)];
            const bool wasRegister = o.isRegister;
            o = MacroOperandDraft{};
            o.isRegister = keepsRegisterKind(code, i + 1, wasRegister);
        }
    }
    d.code = code;
    const MacroCommand *command = macroCommand(code);
    // DwForced commands get DW set first; the availability test that follows leaves it set,
    // because DwForced counts as available.
    if (command != nullptr && command->options == OptionUse::DwForced) {
        d.dw = true;
    }
    if (!dwAvailable(code)) {
        d.dw = false;
    }
    if (!signedAvailable(code)) {
        d.isSigned = false;
    }
}

std::optional<MacroLine> lineFromDraft(const MacroDraft &d, Message *undefinedOperand)
{
    MacroLine l;
    l.code = static_cast<std::uint8_t>(d.code);
    const MacroCommand *command = macroCommand(d.code);
    // An unknown code, including 0, yields the empty line rather than a refusal.
    if (command == nullptr) {
        return MacroLine{};
    }
    // Only comment and CHR lines keep text, and cutGbk cuts it to the comment capacity so that it
    // fits the file record.
    if (d.code == kMacroCommentCode || d.code == kMacroChrCode) {
        l.comment = std::string(cutGbk(d.text, kMacroCommentCapacity));
    }
    // CHR keeps only its first operand; its text stands in for the second.
    const int operands = d.code == kMacroChrCode ? 1 : command->operands;
    std::array<std::pair<std::uint8_t *, std::uint16_t *>, 3> fields{
        {{&l.a1t, &l.a1v}, {&l.a2t, &l.a2v}, {&l.a3t, &l.a3v}}};
    for (int i = 0; i < operands; ++i) {
        const MacroOperandDraft &o = d.operands[static_cast<std::size_t>(i)];
        // The first undefined operand among those used ends the build; when a pointer is given,
        // the message names that operand as A1..A3.
        if (!o.defined) {
            if (undefinedOperand != nullptr) {
                const std::string name = "A" + std::to_string(i + 1);
                *undefinedOperand = {name + " 未定义 ！", name + " undefined!"};
            }
            return std::nullopt;
        }
        *fields[static_cast<std::size_t>(i)].first = operandType(o);
        *fields[static_cast<std::size_t>(i)].second = o.value;
    }
    if (d.code != kMacroChrCode && d.code != kMacroCommentCode) {
        // Options the command does not offer are dropped even if the draft asks for them, and
        // DwForced commands always store DW.
        const bool dw = command->options == OptionUse::DwForced || (d.dw && dwAvailable(d.code));
        l.bits = static_cast<std::uint8_t>((dw ? kMacroBitDw : 0)
                                           | (d.isSigned && signedAvailable(d.code) ? kMacroBitSigned : 0));
    }
    return l;
}

MacroEditorModel::MacroEditorModel(const MacroTable &table)
    : m_table(table)
{
}

const MacroLine &MacroEditorModel::line(int index) const
{
    checkIndex(index);
    return m_table[static_cast<std::size_t>(index)];
}

MacroLine &MacroEditorModel::at(int index)
{
    checkIndex(index);
    return m_table[static_cast<std::size_t>(index)];
}

template <typename Change>
void MacroEditorModel::change(Change &&apply)
{
    // The snapshot is taken before apply so that undo restores the table as it was; once there are
    // more than kMacroUndoDepth snapshots, the oldest is dropped.
    MacroTable before = m_table;
    apply();
    m_undo.push_back(std::move(before));
    if (m_undo.size() > kMacroUndoDepth) {
        m_undo.pop_front();
    }
    m_redo.clear();
    m_modified = true;
}

void MacroEditorModel::load(const MacroTable &table)
{
    m_table = table;
    m_undo.clear();
    m_redo.clear();
    m_modified = false;
}

std::optional<Message> MacroEditorModel::loadMacFile(std::span<const std::uint8_t> bytes)
{
    MacFileResult file = decodeMacFile(bytes);
    if (!file.table) {
        // A refused file leaves the table and its history as they were.
        return file.message;
    }
    load(*file.table);
    m_modified = true; // the database does not hold it yet
    return std::nullopt;
}

std::optional<Message> MacroEditorModel::update(int index, const MacroDraft &draft)
{
    checkIndex(index);
    Message undefined;
    const std::optional<MacroLine> made = lineFromDraft(draft, &undefined);
    // The line is written even when the draft has an undefined operand: it becomes empty, the
    // change can be undone, and the message is still returned.
    change([&] { at(index) = made.value_or(MacroLine{}); });
    if (!made) {
        return undefined;
    }
    return std::nullopt;
}

std::optional<Message> MacroEditorModel::insert(int index, const MacroDraft &draft)
{
    checkIndex(index);
    // Insertion pushes every later line down by one, so the last line must be empty before it can
    // be dropped.
    if (m_table.back().code != 0) {
        return Message{"第 100 行已被使用，不能插入 ！",
                       "Line 100 is in use; a line cannot be inserted!"};
    }
    Message undefined;
    const std::optional<MacroLine> made = lineFromDraft(draft, &undefined);
    change([&] {
        for (int i = kMacroLineCount - 1; i > index; --i) {
            m_table[static_cast<std::size_t>(i)] = std::move(m_table[static_cast<std::size_t>(i - 1)]);
        }
        at(index) = made.value_or(MacroLine{});
    });
    if (!made) {
        return undefined;
    }
    return std::nullopt;
}

void MacroEditorModel::remove(int index)
{
    checkIndex(index);
    change([&] {
        // last is taken before the line is cleared; swapping the cleared line down to position
        // last moves the lines after index up by one and leaves the empty line at last.
        const int last = lastUsedLine(m_table);
        at(index) = MacroLine{};
        for (int i = index; i < last; ++i) {
            std::swap(m_table[static_cast<std::size_t>(i)], m_table[static_cast<std::size_t>(i + 1)]);
        }
    });
}

void MacroEditorModel::copy(int index)
{
    m_clipboard = line(index);
}

void MacroEditorModel::cut(int index)
{
    copy(index);
    change([&] { at(index) = MacroLine{}; });
}

bool MacroEditorModel::paste(int index)
{
    checkIndex(index);
    if (!m_clipboard) {
        return false;
    }
    change([&] { at(index) = *m_clipboard; });
    return true;
}

void MacroEditorModel::deleteAll()
{
    change([&] { m_table = MacroTable{}; });
}

bool MacroEditorModel::undo()
{
    if (m_undo.empty()) {
        return false;
    }
    // The current table goes to redo before the snapshot replaces it; the flag is set on any undo,
    // even one that returns the table to its saved state.
    m_redo.push_back(std::move(m_table));
    m_table = std::move(m_undo.back());
    m_undo.pop_back();
    m_modified = true;
    return true;
}

bool MacroEditorModel::redo()
{
    if (m_redo.empty()) {
        return false;
    }
    m_undo.push_back(std::move(m_table));
    m_table = std::move(m_redo.back());
    m_redo.pop_back();
    m_modified = true;
    return true;
}

std::optional<Message> MacroEditorModel::save(const std::filesystem::path &project)
{
    // A label fault stops the save before anything is written and leaves the modified flag set.
    if (auto fault = checkLabels(m_table)) {
        return fault;
    }
    try {
        saveMacroTable(project, m_table);
    } catch (const std::exception &e) {
        return Message{std::string("宏程序保存失败 ！\r\r") + e.what(),
                       std::string("Saving the macro failed!\r\r") + e.what()};
    }
    m_modified = false;
    return std::nullopt;
}

std::optional<Message> MacroEditorModel::closeQuestion(std::string_view title) const
{
    if (!m_modified) {
        return std::nullopt;
    }
    return Message{"保存更改到 " + std::string(title) + " ？",
                   "Save changes to " + std::string(title) + " ?"};
}

std::optional<Message> compactMacroDb(const std::filesystem::path &project)
{
    try {
        // Database errors come back as a message rather than an exception, as they do in save.
        compactDatabase(macroDbPathFor(project), kMacroDbPassword);
    } catch (const std::exception &e) {
        return Message{std::string("数据压缩修复失败 ！\r\r") + e.what(),
                       std::string("Data compression Failure!\r\r") + e.what()};
    }
    return std::nullopt;
}

} // namespace atelion
