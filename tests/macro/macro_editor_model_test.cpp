/*
 * Tests the editing model behind the macro window without any UI. It covers turning drafts into
 * lines and back, and MacroEditorModel's line operations, undo and redo history, .Mac loading and
 * saving to a project. Drafts are always prepared with chooseCommand first, since that call sets
 * up operands and options for the chosen code. Tables from numbered give each used line its own
 * a1v, so a test can see where lines went after an edit. Saving is checked against the record
 * database, the modified flag and the close question that follows it.
 */
#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "macro/macro_editor_model.h"
#include "model/record_db.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace atelion {
namespace {

// Each operand is written as {defined, isRegister, value, bit}. This draft is MOV with a register
// target and a constant value.
MacroDraft movDraft(std::uint16_t target, std::uint16_t value)
{
    MacroDraft d;
    chooseCommand(d, 11);
    d.operands[0] = {true, true, target, std::nullopt};
    d.operands[1] = {true, false, value, std::nullopt};
    return d;
}

// Index i holds MOV with a1v equal to i + 1. For example, numbered(3) gives a1v 1, 2, 3 on indexes
// 0 to 2, and every later line is empty.
MacroTable numbered(int count)
{
    MacroTable t;
    for (int i = 0; i < count; ++i) {
        t[static_cast<std::size_t>(i)].code = 11;
        t[static_cast<std::size_t>(i)].a1t = kOperandRegister; // MOV writes a register
        t[static_cast<std::size_t>(i)].a1v = static_cast<std::uint16_t>(i + 1);
    }
    return t;
}

TEST(MacroDraft, UpdateWritesOperandsAndOptions)
{
    MacroDraft d;
    chooseCommand(d, 1);
    d.operands[0] = {true, true, 10, std::nullopt};
    d.operands[1] = {true, true, 11, std::nullopt};
    d.operands[2] = {true, false, 5, std::nullopt};
    d.dw = true;
    d.isSigned = true;
    const auto l = lineFromDraft(d, nullptr);
    ASSERT_TRUE(l);
    // Ticking both DW and Signed gives bits 3. The operand types are 1 for the two registers and 0
    // for the constant 5.
    EXPECT_EQ(*l, (MacroLine{1, 3, 1, 10, 1, 11, 0, 5, ""}));

    // Switching to OR resets the operand values but keeps the register kind. Signed is dropped
    // because OR does not offer it, while DW stays.
    chooseCommand(d, 6); // OR: DW only, operands cleared, kinds kept where allowed
    EXPECT_FALSE(d.operands[0].defined);
    EXPECT_TRUE(d.operands[0].isRegister);
    EXPECT_TRUE(d.dw);
    EXPECT_FALSE(d.isSigned);

    MacroDraft tick;
    // TIMETICK turns DW on by itself, so the built line carries kMacroBitDw without the option
    // being ticked.
    chooseCommand(tick, 33);
    EXPECT_TRUE(tick.dw);
    tick.operands[0] = {true, true, 20, std::nullopt};
    EXPECT_EQ(lineFromDraft(tick, nullptr)->bits, kMacroBitDw);

    MacroDraft bit;
    chooseCommand(bit, 30);
    bit.operands[0] = {true, true, 4, 11};
    // a1t packs the register kind (0x01), the bit flag (0x08) and bit number 11, that is 0xB, in
    // the upper four bits (0xB0). draftFromLine reads the same bit number back.
    EXPECT_EQ(lineFromDraft(bit, nullptr)->a1t, 0x01 | 0x08 | 0xB0);
    EXPECT_EQ(draftFromLine(*lineFromDraft(bit, nullptr)).operands[0].bit, 11);

    MacroDraft comment;
    chooseCommand(comment, 34);
    comment.text = std::string(60, 'c');
    // A 60-character comment is cut to 50 bytes when the line is built.
    EXPECT_EQ(lineFromDraft(comment, nullptr)->comment.size(), 50u);
}

TEST(MacroEditorModel, UpdateInsertDeleteRules)
{
    struct Case
    {
        const char *name;
        int used; // lines 1..used hold MOV D<n> = 0
        void (*edit)(MacroEditorModel &);
        std::vector<int> a1; // a1v of lines 1..n after the edit (0 = empty line)
        const char *message;
    };
    const Case cases[] = {
        {"update", 3, [](MacroEditorModel &m) { m.update(1, movDraft(9, 0)); }, {1, 9, 3, 0}, ""},
        {"update with an undefined operand empties the line",
         3,
         [](MacroEditorModel &m) {
             MacroDraft d = movDraft(9, 0);
             d.operands[1].defined = false;
             EXPECT_EQ(m.update(1, d)->zh, "A2 未定义 ！");
         },
         {1, 0, 3, 0},
         ""},
        {"insert shifts down",
         3,
         [](MacroEditorModel &m) { m.insert(1, movDraft(9, 0)); },
         {1, 9, 2, 3, 0},
         ""},
        {"delete moves the following lines up",
         4,
         [](MacroEditorModel &m) { m.remove(1); },
         {1, 3, 4, 0, 0},
         ""},
        {"delete the last used line", 3, [](MacroEditorModel &m) { m.remove(2); }, {1, 2, 0}, ""},
        {"cut then paste elsewhere",
         3,
         [](MacroEditorModel &m) {
             // Cut empties index 0 in place and moves no following line up, unlike remove. Paste
             // then writes the cut line to index 5, giving {0, 2, 3, 0, 0, 1}.
             m.cut(0);
             EXPECT_TRUE(m.paste(5));
         },
         {0, 2, 3, 0, 0, 1},
         ""},
        {"copy then paste",
         2,
         [](MacroEditorModel &m) {
             m.copy(1);
             // Pasting over an occupied line replaces it, so both lines hold a1v 2.
             m.paste(0);
         },
         {2, 2, 0},
         ""},
        {"paste with nothing copied",
         2,
         [](MacroEditorModel &m) { EXPECT_FALSE(m.paste(0)); },
         {1, 2, 0},
         ""},
        {"delete all", 3, [](MacroEditorModel &m) { m.deleteAll(); }, {0, 0, 0, 0}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MacroEditorModel m(numbered(c.used));
        c.edit(m);
        for (std::size_t i = 0; i < c.a1.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // An empty line counts as 0 whatever its a1v still holds.
            EXPECT_EQ(m.table()[i].code == 0 ? 0 : m.table()[i].a1v, c.a1[i]);
        }
    }
}

TEST(MacroEditorModel, InsertIsRefusedWhenLine100IsInUse)
{
    MacroTable t = numbered(3);
    t[99].code = 29;
    MacroEditorModel m(t);
    const auto refused = m.insert(0, movDraft(9, 0));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->en, "Line 100 is in use; a line cannot be inserted!");
    // A refused insert leaves the table unchanged, clears no modified flag that was never set, and
    // records no undo step.
    EXPECT_EQ(m.table(), t);
    EXPECT_FALSE(m.modified());
    EXPECT_FALSE(m.canUndo());
}

TEST(MacroEditorModel, UndoDepthFiveAndRedo)
{
    MacroEditorModel m;
    std::vector<MacroTable> states{m.table()};
    // Seven updates give states eight entries, the first of which is the starting table.
    for (std::uint16_t i = 1; i <= 7; ++i) {
        m.update(0, movDraft(i, 0));
        states.push_back(m.table());
    }
    EXPECT_TRUE(m.modified());
    for (int back = 1; back <= 5; ++back) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(m.undo());
        EXPECT_EQ(m.table(), states[states.size() - 1 - static_cast<std::size_t>(back)]);
    }
    // Five undos reach states[2]. The first two states are no longer kept, so a sixth undo fails.
    EXPECT_FALSE(m.undo()); // only five earlier states are kept
    ASSERT_TRUE(m.redo());
    // One redo from states[2] returns to states[3].
    EXPECT_EQ(m.table(), states[3]);
    m.update(1, movDraft(42, 0)); // a new change clears the redo side
    EXPECT_FALSE(m.canRedo());
    ASSERT_TRUE(m.undo());
    // The only undo step after the new change leads back to states[3], the state the change was
    // made on.
    EXPECT_EQ(m.table(), states[3]);
}

TEST(MacroEditorModel, RefusedMacFileLeavesTheTableAsItWas)
{
    const MacroTable t = numbered(4);
    MacroEditorModel m(t);
    auto bytes = encodeMacFile(numbered(2));
    // Byte 20 lies in the header, so the file is refused with the version message and the table
    // stays as it was.
    bytes[20] = 'x'; // header comment differs
    const auto refused = m.loadMacFile(bytes);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->zh, "文件版本错误 ！");
    EXPECT_EQ(m.table(), t);

    m.update(0, movDraft(7, 7));
    EXPECT_FALSE(m.loadMacFile(encodeMacFile(numbered(2))));
    EXPECT_EQ(m.table(), numbered(2));
    // A loaded file replaces the table, empties the undo history and still counts as a change to
    // save.
    EXPECT_FALSE(m.canUndo()); // a loaded file starts a new history
    EXPECT_TRUE(m.modified());
}

TEST(MacroEditorModel, SaveChecksLabelsAndTheCloseQuestionFollowsModified)
{
    test::ScratchDir dir;
    const auto project = dir / "p.QV3";
    MacroEditorModel m;
    EXPECT_FALSE(m.closeQuestion());

    MacroDraft jump;
    chooseCommand(jump, 25);
    jump.operands[0] = {true, false, 5, std::nullopt};
    // The GOTO names label 5, which no line defines yet, so save must refuse.
    m.update(0, jump);
    EXPECT_EQ(m.closeQuestion()->zh, "保存更改到 Clock 宏 (100ms) ？");
    const auto refused = m.save(project);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->zh, "L# 1, LABEL 5 未定义！");
    EXPECT_TRUE(m.modified());
    // lastUsedLine returns -1 for a table with no used line, which shows that the refused save
    // stored nothing.
    EXPECT_EQ(lastUsedLine(loadMacroTable(project).table), -1); // nothing saved

    MacroDraft label;
    chooseCommand(label, 26);
    label.operands[0] = {true, false, 5, std::nullopt};
    // The label goes to index 2, so index 1 stays empty. Rows are stored up to the last used line,
    // which makes three rows.
    m.update(2, label); // line 2 stays empty and is stored too
    EXPECT_FALSE(m.save(project));
    EXPECT_FALSE(m.modified());
    EXPECT_FALSE(m.closeQuestion());
    EXPECT_EQ(loadMacroTable(project).table, m.table());
    EXPECT_EQ(RecordDb(macroDbPathFor(project), kMacroDbPassword).select(kMacroTable).size(), 3u);
    // compactMacroDb also returns no message on success, and the table reads back the same
    // afterwards.
    EXPECT_FALSE(compactMacroDb(project));
    EXPECT_EQ(loadMacroTable(project).table, m.table());
}

} // namespace
} // namespace atelion
