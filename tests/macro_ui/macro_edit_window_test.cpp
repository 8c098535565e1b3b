/*
 * Drives the Qt macro edit window the way a user would. The fixture opens a TMacroEditFrm on a
 * scratch project with the Chinese UI language. Helpers find panel buttons by object name, click
 * them, type values with QTest key events, and write each line with the update button. Tests queue
 * dialog answers and chosen file names, then read back the recorded messages and file requests
 * from AnsweredDialogs. Results are checked in the grid, the model, the saved database, written
 * .Mac files and the macro block that writeMacroBlock puts into an image.
 */
#include "compiler/device_image.h"
#include "compiler/macro_block.h"
#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "macro/ui/macro_edit_window.h"
#include "macro/ui/macro_panels.h"
#include "macro/ui/macro_print.h"
#include "platform/file_io.h"
#include "tests/support/answered_dialogs.h"
#include "tests/support/scratch_dir.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <deque>

namespace atelion {
namespace {

// The window title expected for this project, which reappears in the close question and the print
// heading.
constexpr const char *kTitle = "Clock 宏 (100ms)";

// One operand as typed into the operand panel.
struct Typed
{
    bool isRegister;
    const char *value;
};

class MacroEditWindowTest : public ::testing::Test, protected test::AnsweredDialogs
{
protected:
    void SetUp() override
    {
        // The Chinese UI language is set first so that the message texts compared below are the
        // Chinese ones.
        setUiLanguage(Language::Chinese);
        window = openWindow(project);
    }

    void TearDown() override { window.reset(); }

    std::unique_ptr<TMacroEditFrm> openWindow(const std::filesystem::path &file)
    {
        auto w = std::make_unique<TMacroEditFrm>();
        // EXPECT is used here because gtest's ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(w->load(file, kind));
        w->show();
        return w;
    }

    QWidget *panel(const char *name) const
    {
        return window->findChild<QWidget *>(QString::fromLatin1(name));
    }

    void click(const char *panelName, const char *button) const
    {
        // A missing or disabled button fails the test here instead of the click silently doing
        // nothing. The ASSERT leaves only this helper, so the calling test carries on.
        auto *b = panel(panelName)->findChild<QAbstractButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << panelName << "." << button;
        ASSERT_TRUE(b->isEnabled()) << panelName << "." << button;
        b->click();
    }

    void typeCommand(int code) const
    {
        click("InputPanel", "OpButton");
        // Command buttons are named "Command" followed by the code, for example "Command15".
        click("CommandPanel", ("Command" + std::to_string(code)).c_str());
        click("CommandPanel", "OkButton");
    }

    void typeOperand(int index, const Typed &o) const
    {
        click("InputPanel", ("A" + std::to_string(index) + "Button").c_str());
        click("OperandPanel", o.isRegister ? "RegisterRadio" : "ConstantRadio");
        auto *value = panel("OperandPanel")->findChild<QLineEdit *>(QStringLiteral("ValueEdit"));
        value->clear();
        QTest::keyClicks(value, QString::fromLatin1(o.value));
        // Return submits the value. When the value is refused, the operand panel stays open with a
        // message.
        QTest::keyClick(value, Qt::Key_Return);
    }

    // Selects a line, builds it through the panels and writes it with "更新".
    void typeLine(int line, int code, std::initializer_list<Typed> operands, bool dw = false,
                  bool isSigned = false, const char *text = nullptr) const
    {
        // Both the grid's current cell and the window's selected line are set, because menu
        // commands act on the grid's current line.
        window->grid()->setCurrentCell(line, 1);
        window->selectLine(line);
        typeCommand(code);
        int index = 1;
        for (const Typed &o : operands) {
            typeOperand(index++, o);
        }
        if (text) {
            // For the comment code, the A1 button opens the comment panel, where the text is
            // typed.
            click("InputPanel", "A1Button");
            panel("CommentPanel")->findChild<QLineEdit *>()->setText(QString::fromUtf8(text));
            click("CommentPanel", "OkButton");
        }
        if (dw) {
            click("InputPanel", "DwCheck");
        }
        if (isSigned) {
            click("InputPanel", "SignedCheck");
        }
        click("InputPanel", "UpdateButton");
    }

    QString gridText(int line) const { return window->grid()->item(line, 1)->text(); }

    std::vector<std::uint8_t> macroBlockOf(const std::filesystem::path &file) const
    {
        ImageWriter image;
        // Pads the image to the end of the macro line area so that writeMacroBlock has room, then
        // returns the bytes from the macro marker to the end.
        image.padTo(image::MacroLines + image::MacroLineSize * image::MaxMacroLines);
        writeMacroBlock(image, file);
        const auto bytes = image.data();
        return {bytes.begin() + image::MacroMarker, bytes.end()};
    }

    test::ScratchDir dir;
    std::filesystem::path project = dir / "tea.QV3";
    MacroRegisterKind kind{"D", 4095};
    std::unique_ptr<TMacroEditFrm> window;
};

// Each pair is one operand's type and value, in A1 to A3 order.
MacroLine line(std::uint8_t code, std::uint8_t bits,
               std::array<std::pair<std::uint8_t, std::uint16_t>, 3> a, std::string comment = {})
{
    return {code,        bits,       a[0].first,  a[0].second,       a[1].first,
            a[1].second, a[2].first, a[2].second, std::move(comment)};
}

TEST_F(MacroEditWindowTest, programTypedThroughThePanelsCompilesLikeTheSameLinesFromAMacFile)
{
    typeLine(0, 1, {{true, "10"}, {true, "11"}, {false, "5"}}, true, true); // ADD
    typeLine(1, 15, {{true, "10"}, {false, "-2"}, {false, "3"}});           // IF ==
    typeLine(2, 34, {}, false, false, "跳到标签 3");                        // Comment
    typeLine(3, 26, {{false, "3"}});                                        // LABEL
    typeLine(4, 29, {});                                                    // END
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(gridText(0), QStringLiteral("D10 = D11 + 5 ( Signed DW )"));
    // The IF has no Signed option, so the typed -2 is kept as its 16-bit pattern 0xFFFE and shows
    // as 65534.
    EXPECT_EQ(gridText(1), QStringLiteral("IF  D10 == 65534 THEN  GOTO  LABEL 3"));
    EXPECT_EQ(gridText(2), QStringLiteral("#跳到标签 3"));
    window->action("SaveItem")->trigger();
    // A successful save clears the modified state, which disables the save action.
    EXPECT_FALSE(window->action("SaveItem")->isEnabled());

    // The same program as a .Mac file, imported into another project through the window.
    MacroTable table;
    // bits 3 matches the DW and Signed options ticked on the panel for the same line.
    table[0] = line(1, 3, {{{1, 10}, {1, 11}, {0, 5}}});
    table[1] = line(15, 0, {{{1, 10}, {0, 0xFFFE}, {0, 3}}});
    // The comment is stored in the table as toGbk's bytes, not as the UTF-8 that was typed.
    table[2] = line(34, 0, {{{0, 0}, {0, 0}, {0, 0}}}, toGbk(QStringLiteral("跳到标签 3")));
    table[3] = line(26, 0, {{{0, 3}, {0, 0}, {0, 0}}});
    table[4] = line(29, 0, {{{0, 0}, {0, 0}, {0, 0}}});
    const std::filesystem::path mac = dir / "same.Mac";
    writeFileAtomic(mac, encodeMacFile(table));
    const std::filesystem::path other = dir / "other.QV3";
    auto imported = openWindow(other);
    // The file name is queued before the action fires, so the open dialog answers with it.
    chosenFiles.push_back(QString::fromStdString(mac.string()));
    imported->action("OpenMacItem")->trigger();
    imported->action("SaveItem")->trigger();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();

    EXPECT_EQ(loadMacroTable(project).table, table);
    const std::vector<std::uint8_t> typed = macroBlockOf(project);
    // The typed project and the imported one compile to the same macro block, marker included.
    EXPECT_EQ(typed, macroBlockOf(other));
    // Four lines run on the panel (the comment does not): the marker says so.
    const std::vector<std::uint8_t> marker{0x16, 0xE9, 4, 4, 0xE9, 0x16};
    EXPECT_EQ(std::vector<std::uint8_t>(typed.begin(), typed.begin() + 6), marker);
    // The ADD line is its code, an option byte, and then 10, 11 and 5 as little-endian 16-bit
    // words.
    const std::vector<std::uint8_t> add{0x01, 0x0F, 0x0A, 0x00, 0x0B, 0x00, 0x05, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(typed.begin() + 6, typed.begin() + 14), add);
}

TEST_F(MacroEditWindowTest, undoGoesBackFiveChangesThroughTheWindowAndRedoReturns)
{
    for (int i = 0; i < 6; ++i) {
        typeLine(i, 29, {});
    }
    const MacroTable six = window->model().table();
    int undone = 0;
    while (window->action("UndoItem")->isEnabled()) {
        window->action("UndoItem")->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, 5);
    // The oldest state kept is the one after the first change.
    EXPECT_EQ(lastUsedLine(window->model().table()), 0);
    EXPECT_EQ(gridText(1), QString());
    while (window->action("RedoItem")->isEnabled()) {
        window->action("RedoItem")->trigger();
    }
    EXPECT_EQ(window->model().table(), six);
    EXPECT_EQ(gridText(5), QStringLiteral("END"));
}

TEST_F(MacroEditWindowTest, closingWithChangesAsksAndNoKeepsTheDatabase)
{
    typeLine(0, 29, {});
    // Answering No closes the window without saving, as the empty stored table below confirms.
    answers = {MessageAnswer::No};
    EXPECT_TRUE(window->close());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("保存更改到 ") + QString::fromUtf8(kTitle) + QStringLiteral(" ？"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[0].title, QStringLiteral("Vexmor"));
    EXPECT_EQ(lastUsedLine(loadMacroTable(project).table), -1);
}

TEST_F(MacroEditWindowTest, closingWithYesSavesAndWithoutChangesAsksNothing)
{
    typeLine(0, 29, {});
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(loadMacroTable(project).table[0].code, 29);

    messages.clear();
    // A freshly opened window has no changes, so closing it asks nothing.
    window = openWindow(project);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MacroEditWindowTest, labelErrorKeepsTheWindowOpenWithTheMessage)
{
    typeLine(0, kMacroGotoCode, {{false, "5"}});
    answers = {MessageAnswer::Yes};
    // Yes tries to save, and the undefined label refuses it. The second message gives the reason,
    // and the close is cancelled.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("L# 1, LABEL 5 未定义！"));
    // Save stays enabled because the changes are still unsaved.
    EXPECT_TRUE(window->action("SaveItem")->isEnabled());
    EXPECT_EQ(lastUsedLine(loadMacroTable(project).table), -1);

    // Another .Mac is not written either.
    chosenFiles.push_back(QString::fromStdString((dir / "out").string()));
    // Saving a .Mac runs the same label check, so no file is written and the same message is
    // shown.
    window->action("SaveMacItem")->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir / "out.Mac"));
    EXPECT_EQ(messages.back().text, QStringLiteral("L# 1, LABEL 5 未定义！"));
}

TEST_F(MacroEditWindowTest, operandPanelRefusesOutOfRangeValuesAndStaysOpen)
{
    struct Case
    {
        const char *name;
        int code;
        int operand;
        Typed typed;
        const char *refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"add constant above signed range",
         1,
         3,
         {false, "40000"},
         "K 常数范围: -32768 ~ 32767 ！"},
        {"mov takes it", 11, 2, {false, "40000"}, nullptr},
        {"register above the device", 11, 1, {true, "4096"}, "D 记忆体范围: 0 ~ 4095 ！"},
        {"a lone minus", 11, 2, {false, "-"}, "不是有效的常数 ！"},
    };
    // All cases share one window, so messages are cleared for each case, and a refused case
    // cancels its panel before the next one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        window->selectLine(0);
        typeCommand(c.code);
        typeOperand(c.operand, c.typed);
        if (c.refusal) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(messages[0].icon, MessageIcon::Information);
            EXPECT_TRUE(panel("OperandPanel")->isVisible());
            // Closing waits for the panel.
            EXPECT_FALSE(window->close());
            click("OperandPanel", "CancelButton");
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(panel("OperandPanel")->isVisible());
        }
        // The grid is enabled again once the panel is gone, whether the value was accepted or
        // cancelled.
        EXPECT_TRUE(window->grid()->isEnabled());
    }
}

TEST_F(MacroEditWindowTest, constantOnlyOperandsOfferNoRegisterKind)
{
    window->selectLine(0);
    typeCommand(15); // IF ==: the label number is a constant
    click("InputPanel", "A3Button");
    // A3 of the IF is a label number, so only the constant kind can be chosen and it is
    // preselected.
    EXPECT_FALSE(panel("OperandPanel")
                     ->findChild<QRadioButton *>(QStringLiteral("RegisterRadio"))
                     ->isEnabled());
    EXPECT_TRUE(panel("OperandPanel")
                    ->findChild<QRadioButton *>(QStringLiteral("ConstantRadio"))
                    ->isChecked());
    EXPECT_EQ(
        panel("OperandPanel")->findChild<QRadioButton *>(QStringLiteral("RegisterRadio"))->text(),
        QStringLiteral("D (寄存器)"));
    click("OperandPanel", "CancelButton");
}

TEST_F(MacroEditWindowTest, updateWithAMissingOperandNamesItAndEmptiesTheLine)
{
    typeLine(0, 29, {});
    window->selectLine(0);
    // Choosing MOV resets the operands, and only A1 is typed, so update names A2 as undefined.
    typeCommand(11); // MOV without operands
    typeOperand(1, {true, "1"});
    click("InputPanel", "UpdateButton");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("A2 未定义 ！"));
    // A refused update empties the line instead of keeping the earlier END.
    EXPECT_EQ(window->model().line(0).code, 0);
    EXPECT_EQ(gridText(0), QString());
}

TEST_F(MacroEditWindowTest, deleteAsksAndMovesTheFollowingLinesUp)
{
    typeLine(0, 29, {});
    typeLine(1, kMacroLabelCode, {{false, "1"}});
    window->selectLine(0);
    answers = {MessageAnswer::No};
    click("InputPanel", "DeleteButton");
    EXPECT_EQ(messages.back().text, QStringLiteral("确定要删除目前指令吗 ？"));
    EXPECT_EQ(gridText(0), QStringLiteral("END"));
    answers = {MessageAnswer::Yes};
    click("InputPanel", "DeleteButton");
    EXPECT_EQ(gridText(0), QStringLiteral("LABEL  1"));
    EXPECT_EQ(gridText(1), QString());
}

TEST_F(MacroEditWindowTest, menuCommandsActOnTheGridsCurrentLine)
{
    typeLine(0, 29, {});
    typeLine(1, kMacroLabelCode, {{false, "4"}});
    // A right-click moves the grid's current line without the input panel's buttons.
    window->grid()->setCurrentCell(1, 1);
    window->action("CutItem")->trigger();
    EXPECT_EQ(gridText(1), QString());
    window->grid()->setCurrentCell(5, 1);
    window->action("PasteItem")->trigger();
    EXPECT_EQ(gridText(5), QStringLiteral("LABEL  4"));
    EXPECT_EQ(gridText(0), QStringLiteral("END"));
}

TEST_F(MacroEditWindowTest, macFileWithAnotherHeaderIsRefusedAndTheLinesStay)
{
    typeLine(0, 29, {});
    std::vector<std::uint8_t> bytes = encodeMacFile(window->model().table());
    bytes[16] = 'X'; // inside the header's comment "Velkrastor"
    const std::filesystem::path mac = dir / "bad.Mac";
    writeFileAtomic(mac, bytes);
    chosenFiles.push_back(QString::fromStdString(mac.string()));
    // The refused file leaves the existing END line in the grid.
    window->action("OpenMacItem")->trigger();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, QStringLiteral("文件版本错误 ！"));
    EXPECT_EQ(gridText(0), QStringLiteral("END"));
}

TEST_F(MacroEditWindowTest, savedMacFileGetsItsExtension)
{
    typeLine(0, 29, {});
    // The name is given with a .txt extension; the file is expected at prog.Mac, so the extension
    // is replaced.
    chosenFiles.push_back(QString::fromStdString((dir / "prog.txt").string()));
    window->action("SaveMacItem")->trigger();
    EXPECT_EQ(fileRequests.back().title, QStringLiteral("另存宏文件"));
    const MacFileResult back = decodeMacFile(readFile(dir / "prog.Mac"));
    ASSERT_TRUE(back.table.has_value());
    EXPECT_EQ(*back.table, window->model().table());
}

TEST_F(MacroEditWindowTest, printOutHasTheHeadingTheRuleAndTheUsedLines)
{
    typeLine(0, 29, {});
    typeLine(2, kMacroLabelCode, {{false, "2"}});
    // A fixed time keeps the printed heading the same on every run.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
    const QStringList lines =
        macroPrintLines(window->model().table(), kind, window->windowTitle(), when);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("【 ") + QString::fromUtf8(kTitle) +
                                    QStringLiteral(" 】   打印时间：")));
    EXPECT_EQ(lines[1], QString(87, QLatin1Char('_')));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("END"));
    EXPECT_EQ(lines[4], QString()); // an empty line between used ones
    EXPECT_EQ(lines[5], QStringLiteral("LABEL  2"));
}

TEST_F(MacroEditWindowTest, printingWithoutAPrinterSaysSo)
{
    // The message can only be checked on a machine with no printer, so the test is skipped
    // elsewhere.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has a printer";
    }
    window->action("PrintItem")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("没有可用的打印机，无法打印 ！"));
}

} // namespace
} // namespace atelion
