#pragma once

#include "macro/macro_table.h"
#include "model/message.h"

#include <array>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The macro editor's state without its window: the 100-line table, a one-line clipboard, an undo
// history of 5 states and the "modified" flag. The window drives it line by line.
namespace atelion {

inline constexpr std::size_t kMacroUndoDepth = 5;
inline constexpr const char *kMacroEditorTitle = "Clock 宏 (100ms)";

struct MacroOperandDraft
{
    bool defined = false; // a value was entered
    bool isRegister = false;
    std::uint16_t value = 0;
    std::optional<int> bit; // bit operand: bit number 0..15
};

// What the input panel holds before "更新" writes it into a line.
struct MacroDraft
{
    int code = 0;
    std::array<MacroOperandDraft, 3> operands;
    bool dw = false;
    bool isSigned = false;
    std::string text; // GBK: comment or CHR text
};

MacroDraft draftFromLine(const MacroLine &line);
// The command panel's OK: a different command clears the operands; options follow the command.
void chooseCommand(MacroDraft &draft, int code);
// The line a draft makes, or the message naming the first enabled operand without a value.
std::optional<MacroLine> lineFromDraft(const MacroDraft &draft, Message *undefinedOperand);

class MacroEditorModel
{
public:
    explicit MacroEditorModel(const MacroTable &table = {});

    const MacroTable &table() const { return m_table; }
    const MacroLine &line(int index) const;
    bool modified() const { return m_modified; }

    // Loading from the database starts a new history with nothing to save.
    void load(const MacroTable &table);
    // Loading a ".Mac" file: a refused file leaves the table as it was and returns the message.
    std::optional<Message> loadMacFile(std::span<const std::uint8_t> bytes);

    // "更新": an enabled operand without a value empties the line and returns "A1 未定义 ！".
    std::optional<Message> update(int index, const MacroDraft &draft);
    // "插入": refused while line 100 is in use, since shifting down would drop it.
    std::optional<Message> insert(int index, const MacroDraft &draft);
    // "删除": empties the line and moves the following used lines one up.
    void remove(int index);
    void cut(int index);
    void copy(int index);
    bool paste(int index); // false when the clipboard is empty
    void deleteAll();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool undo();
    bool redo();

    // "保存(&S)": label check, then the database save; the message when refused or failed.
    std::optional<Message> save(const std::filesystem::path &project);
    // The question asked on close when there is something to save: "保存更改到 ... ？".
    std::optional<Message> closeQuestion(std::string_view title = kMacroEditorTitle) const;

private:
    // Every change goes through here: the previous state enters the history, redo is cleared and
    // the editor is modified.
    template <typename Change>
    void change(Change &&apply);
    MacroLine &at(int index);

    MacroTable m_table;
    std::optional<MacroLine> m_clipboard;
    std::deque<MacroTable> m_undo;
    std::deque<MacroTable> m_redo;
    bool m_modified = false;
};

// Compacts the project's macro database after a save on close; the message when it failed
// (the file then stays as it was).
std::optional<Message> compactMacroDb(const std::filesystem::path &project);

} // namespace atelion
