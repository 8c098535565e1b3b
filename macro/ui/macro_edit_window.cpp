/*
 * The macro editor window: a 100-row grid shows each line's text, and a draggable input panel
 * edits a draft of the current line. Separate command, operand and comment panels fill in parts of
 * that draft. Every edit goes through MacroEditorModel; afterwards the affected grid rows are
 * redrawn and afterChange enables Save, Undo and Redo from the model's state. m_line and m_draft
 * follow the grid's current row. While a sub-panel is open, the grid and input panel are disabled
 * until the sub-panel reports a result or is cancelled. Closing asks whether to save, then
 * compacts the database.
 */
#include "macro/ui/macro_edit_window.h"

#include "macro/label_check.h"
#include "macro/mac_file.h"
#include "macro/macro_commands.h"
#include "macro/macro_line_text.h"
#include "macro/ui/macro_panels.h"
#include "macro/ui/macro_print.h"
#include "platform/file_io.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace atelion {
namespace {

// A ".Mac" file is a header and at most 100 lines of 66 bytes; anything much larger is not one.
constexpr std::uintmax_t kMaxMacFileBytes = 1u << 20;
// Foreground colour of comment lines in the grid.
constexpr QRgb kCommentColour = 0x008000;
// Column 0 holds the line number and column 1 the line's text.
constexpr int kTextColumn = 1;

QString fromUtf8(const std::string &s)
{
    // QString::fromStdString reads the bytes as UTF-8, so GBK text goes through fromGbk instead.
    return QString::fromStdString(s);
}

std::filesystem::path toPath(const QString &s)
{
    return std::filesystem::path(s.toStdString());
}

QPushButton *inputButton(const char *name, const char *text, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *shownField(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

// The operand as the input panel shows it: its kind and its value.
QString operandShown(int code, const MacroOperandDraft &o, const MacroRegisterKind &kind)
{
    // An operand without a value shows an empty field.
    if (!o.defined) {
        return {};
    }
    // Rebuilds an operand type byte from the draft so operandText renders it as it would a stored
    // line. For example, the constant 100 shows as "K100".
    std::uint8_t type = o.isRegister ? kOperandRegister : 0;
    if (o.bit) {
        type |= static_cast<std::uint8_t>(kOperandBit | (*o.bit << kOperandBitShift));
    }
    // Signedness here follows whether the command allows signed values, not the draft's check box.
    const std::string value = operandText(type, o.value, signedAvailable(code), kind);
    return fromGbk(o.isRegister ? value : "K" + value);
}

// Which operand of a command takes the text of the comment panel (0 when none).
int textOperand(int code)
{
    // A comment line takes its text in operand 1 and CHR in operand 2. Every other command has no
    // text operand.
    if (code == kMacroCommentCode) {
        return 1;
    }
    return code == kMacroChrCode ? 2 : 0;
}

} // namespace

MacroRegisterKind macroRegisterKind(const LinkDevices &link1)
{
    MacroRegisterKind kind;
    // The first word device is used only when both its name and its maximum are listed; otherwise
    // the default kind stays.
    if (!link1.W_DeviceName.empty() && !link1.W_DeviceMax.empty()) {
        kind.name = link1.W_DeviceName.front();
        kind.maximum = deviceNumber(link1.W_DeviceMax.front());
    }
    return kind;
}

TMacroEditFrm::TMacroEditFrm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("MacroEditFrm"));
    setWindowTitle(QString::fromUtf8(kMacroEditorTitle));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    buildGrid();
    layout->addWidget(m_grid);
    auto *hint = new QLabel(QStringLiteral("点击一行打开输入面板，右键打开菜单"), this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    layout->addWidget(hint);
    // The cast only narrows the QWidget pointer that buildInputPanel returns; it creates a
    // DragPanel.
    m_input = static_cast<DragPanel *>(buildInputPanel());
    m_commands = new TMacroCommandPanel(this);
    m_operand = new TMacroOperandPanel(this);
    m_comment = new TMacroCommentPanel(this);
    buildContextMenu();

    // The model's rule sets the draft's new command first; then the grid and input panel are
    // re-enabled and the updated draft is shown.
    connect(m_commands, &TMacroCommandPanel::chosen, this, [this](int code) {
        atelion::chooseCommand(m_draft, code);
        panelClosed();
        showDraft();
    });
    connect(m_commands, &TMacroCommandPanel::cancelled, this, &TMacroEditFrm::panelClosed);
    connect(m_operand, &TMacroOperandPanel::entered, this, &TMacroEditFrm::operandEntered);
    connect(m_operand, &TMacroOperandPanel::cancelled, this, &TMacroEditFrm::panelClosed);
    connect(m_comment, &TMacroCommentPanel::entered, this, &TMacroEditFrm::textEntered);
    connect(m_comment, &TMacroCommentPanel::cancelled, this, &TMacroEditFrm::panelClosed);
    resize(760, 560);
}

TMacroEditFrm::~TMacroEditFrm() = default;

void TMacroEditFrm::buildGrid()
{
    // One row per macro line, with a fixed number column and a stretched text column.
    m_grid = new QTableWidget(kMacroLineCount, 2, this);
    m_grid->setObjectName(QStringLiteral("MacroGrid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 48);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The current line is drawn in white on the selection colour.
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_grid->setPalette(palette);
    for (int i = 0; i < kMacroLineCount; ++i) {
        m_grid->setItem(i, 0, new QTableWidgetItem(QStringLiteral(" %1").arg(i + 1)));
        m_grid->setItem(i, kTextColumn, new QTableWidgetItem);
    }
    // The current line follows the grid (clicks, keys, the context menu's right-click); a
    // click also opens the input panel.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        // currentCellChanged reports -1 when no cell is current, and that must not move m_line.
        if (row >= 0) {
            followLine(row);
        }
    });
    // Only a click opens the input panel; moving with the keys just follows the line.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { selectLine(row); });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->exec(m_grid->viewport()->mapToGlobal(pos)); });
}

// The panel shows the whole expression, the command name and three operands. Each operand button
// opens the editor for its 1-based index.
QWidget *TMacroEditFrm::buildInputPanel()
{
    auto *panel = new DragPanel("InputPanel", QStringLiteral("INITIAL 宏"), this);
    auto *fields = new QGridLayout;
    m_expression = shownField("ExpressionEdit", panel);
    m_commandName = shownField("CommandEdit", panel);
    QPushButton *op = inputButton("OpButton", "OP", panel);
    fields->addWidget(m_expression, 0, 0, 1, 4);
    fields->addWidget(op, 1, 0);
    fields->addWidget(m_commandName, 2, 0);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        m_operandButtons[i] = inputButton(("A" + n + "Button").c_str(), ("A" + n).c_str(), panel);
        m_operandFields[i] = shownField(("A" + n + "Edit").c_str(), panel);
        fields->addWidget(m_operandButtons[i], 1, i + 1);
        fields->addWidget(m_operandFields[i], 2, i + 1);
        // i is captured by value, so each button edits its own operand.
        connect(m_operandButtons[i], &QPushButton::clicked, this,
                [this, i] { editOperand(i + 1); });
    }
    panel->body()->addLayout(fields);
    auto *options = new QHBoxLayout;
    m_dw = new QCheckBox(QStringLiteral("双字"), panel);
    m_dw->setObjectName(QStringLiteral("DwCheck"));
    m_signed = new QCheckBox(QStringLiteral("有符号数"), panel);
    m_signed->setObjectName(QStringLiteral("SignedCheck"));
    options->addWidget(m_dw);
    options->addWidget(m_signed);
    options->addStretch();
    panel->body()->addLayout(options);
    connect(m_dw, &QCheckBox::toggled, this, [this](bool on) { m_draft.dw = on; });
    // Toggling Signed redraws the draft so the expression shows the new sign.
    connect(m_signed, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.isSigned = on;
        showDraft();
    });

    auto *commands = new QHBoxLayout;
    const std::pair<const char *, const char *> buttons[] = {
        {"DeleteButton", "删除"},   {"InsertButton", "插入"}, {"UpdateButton", "更新"},
        {"PreviousButton", "往前"}, {"NextButton", "往后"},   {"CloseButton", "关闭"}};
    for (const auto &[name, text] : buttons) {
        commands->addWidget(inputButton(name, text, panel));
    }
    panel->body()->addLayout(commands);
    connect(op, &QPushButton::clicked, this, &TMacroEditFrm::chooseCommand);
    // Finds the buttons just created by their object names, so these names must match the table
    // above.
    const auto on = [panel](const char *name) {
        return panel->findChild<QPushButton *>(QString::fromLatin1(name));
    };
    connect(on("DeleteButton"), &QPushButton::clicked, this, [this] { deleteLine(true); });
    connect(on("InsertButton"), &QPushButton::clicked, this, &TMacroEditFrm::insertLine);
    connect(on("UpdateButton"), &QPushButton::clicked, this, &TMacroEditFrm::updateLine);
    connect(on("PreviousButton"), &QPushButton::clicked, this, [this] { stepLine(-1); });
    connect(on("NextButton"), &QPushButton::clicked, this, [this] { stepLine(1); });
    // Close only hides the panel; the draft is kept.
    connect(on("CloseButton"), &QPushButton::clicked, panel, &QWidget::hide);
    panel->move(300, 60);
    return panel;
}

void TMacroEditFrm::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each menu entry gets an object name for lookup through action(). slot may be a member
    // function or a lambda.
    const auto add = [this](const char *name, const char *caption, auto slot) {
        QAction *a = m_menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("UndoItem", "撤消(&U)", &TMacroEditFrm::undo);
    add("RedoItem", "恢复(&E)", &TMacroEditFrm::redo);
    m_menu->addSeparator();
    add("CutItem", "剪切(&T)", &TMacroEditFrm::cutLine);
    add("CopyItem", "复制(&C)", &TMacroEditFrm::copyLine);
    add("PasteItem", "粘贴(&P)", &TMacroEditFrm::pasteLine);
    add("DeleteItem", "删除(&D)", [this] { deleteLine(false); });
    add("DeleteAllItem", "删除全部(&A)", &TMacroEditFrm::deleteAll);
    m_menu->addSeparator();
    add("SaveItem", "保存(&S)", &TMacroEditFrm::save);
    add("OpenMacItem", "打开宏文件...", &TMacroEditFrm::openMacFile);
    add("SaveMacItem", "另存宏文件...", &TMacroEditFrm::saveMacFile);
    add("PrintItem", "打印(&M)", &TMacroEditFrm::print);
    m_menu->addSeparator();
    // Exit goes through close, so closeEvent still asks about saving.
    add("ExitItem", "退出(&E)", &QWidget::close);
    // The window's own shortcuts for the commands used most.
    for (const auto &[name, key] :
         {std::pair{"UndoItem", QKeySequence::Undo}, std::pair{"RedoItem", QKeySequence::Redo},
          std::pair{"SaveItem", QKeySequence::Save}}) {
        // The actions are also added to the window so their shortcuts work while the menu is
        // closed. WindowShortcut limits them to this window.
        QAction *a = action(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
}

QAction *TMacroEditFrm::action(const char *objectName) const
{
    // Returns null for an unknown name. Every name passed in this file is one that
    // buildContextMenu creates.
    return m_menu->findChild<QAction *>(QString::fromLatin1(objectName));
}

bool TMacroEditFrm::load(const std::filesystem::path &project, const MacroRegisterKind &kind)
{
    // Any exception from loading leaves the window's project and kind unchanged and returns false.
    try {
        const MacroLoadResult loaded = loadMacroTable(project);
        m_model.load(loaded.table);
        if (loaded.truncated) {
            showMessage(
                this,
                uiText(
                    "宏数据库超过 100 行，只读入了前 100 行 ！",
                    "The macro database holds more than 100 lines; only the first 100 were read!"));
        }
    } catch (const std::exception &e) {
        showMessage(this, uiText("宏数据库无法读取: ", "The macro database cannot be read: ") +
                              QString::fromUtf8(e.what()));
        return false;
    }
    // Project and kind are set only after a successful load, and before refreshGrid, which renders
    // with m_kind.
    m_project = project;
    m_kind = kind;
    m_line = 0;
    refreshGrid();
    // setCurrentCell triggers followLine only when the row changes. The explicit draft below
    // covers row 0 already being current.
    m_grid->setCurrentCell(0, kTextColumn);
    m_draft = draftFromLine(m_model.line(0));
    showDraft();
    afterChange();
    return true;
}

void TMacroEditFrm::refreshLine(int i)
{
    const MacroLine &line = m_model.line(i);
    QTableWidgetItem *item = m_grid->item(i, kTextColumn);
    item->setText(fromGbk(macroLineText(line, m_kind)));
    const bool comment = line.code == kMacroCommentCode;
    // Comment lines use a larger non-bold font in the comment colour; all other lines use bold
    // Verdana in black.
    QFont font(comment ? QStringLiteral("宋体") : QStringLiteral("Verdana"), comment ? 12 : 10);
    font.setBold(!comment);
    item->setFont(font);
    item->setForeground(comment ? QColor::fromRgb(kCommentColour) : QColor(Qt::black));
}

void TMacroEditFrm::refreshGrid()
{
    for (int i = 0; i < kMacroLineCount; ++i) {
        refreshLine(i);
    }
}

void TMacroEditFrm::afterChange()
{
    // Save is enabled only while the model has unsaved changes.
    action("SaveItem")->setEnabled(m_model.modified());
    action("UndoItem")->setEnabled(m_model.canUndo());
    action("RedoItem")->setEnabled(m_model.canRedo());
}

void TMacroEditFrm::followLine(int index)
{
    // Clamped so that the index never goes past the table.
    m_line = std::clamp(index, 0, kMacroLineCount - 1);
    m_draft = draftFromLine(m_model.line(m_line));
    showDraft();
}

void TMacroEditFrm::selectLine(int index)
{
    // The direct followLine call covers a click on the row that is already current, where
    // currentCellChanged does not fire.
    m_grid->setCurrentCell(std::clamp(index, 0, kMacroLineCount - 1), kTextColumn);
    followLine(index);
    m_input->open();
}

void TMacroEditFrm::showDraft()
{
    // Everything in the input panel is derived from m_draft alone, so showDraft can be called
    // after any change.
    const MacroCommand *command = macroCommand(m_draft.code);
    const int operands = command ? command->operands : 0;
    const int text = textOperand(m_draft.code);
    m_commandName->setText(
        command ? fromUtf8(command->panelName ? command->panelName : std::to_string(m_draft.code))
                : QString());
    for (int i = 0; i < 3; ++i) {
        const bool isText = text == i + 1;
        // CHR's operand 2 is enabled only through its text-operand case.
        m_operandButtons[i]->setEnabled(
            isText || (i < operands && !(m_draft.code == kMacroChrCode && i == 1)));
        m_operandFields[i]->setText(isText ? fromGbk(m_draft.text)
                                    : i < operands
                                        ? operandShown(m_draft.code, m_draft.operands[i], m_kind)
                                        : QString());
    }
    // The blockers stop setChecked from firing the toggled handlers, which would write back into
    // the draft and call showDraft again.
    const QSignalBlocker dwBlock(m_dw);
    const QSignalBlocker signedBlock(m_signed);
    // A command with DwForced keeps the DW box disabled.
    const bool forced = command && command->options == OptionUse::DwForced;
    m_dw->setEnabled(dwAvailable(m_draft.code) && !forced);
    m_signed->setEnabled(signedAvailable(m_draft.code));
    m_dw->setChecked(m_draft.dw);
    m_signed->setChecked(m_draft.isSigned);
    // The line as it would be written, or the command's template while operands are missing.
    const std::optional<MacroLine> line = lineFromDraft(m_draft, nullptr);
    // A null message pointer only asks whether a line can be made. A draft that makes no line, or
    // an empty one, shows the command's template instead.
    m_expression->setText(line && line->code != 0 ? fromGbk(macroLineText(*line, m_kind))
                          : command               ? fromUtf8(command->templateText)
                                                  : QString());
}

void TMacroEditFrm::panelOpened(QWidget *panel)
{
    // Disabling the grid and input panel leaves the sub-panel as the only place to act until it
    // emits entered or cancelled.
    m_grid->setEnabled(false);
    m_input->setEnabled(false);
    panel->setEnabled(true);
}

void TMacroEditFrm::panelClosed()
{
    m_grid->setEnabled(true);
    m_input->setEnabled(true);
}

void TMacroEditFrm::chooseCommand()
{
    panelOpened(m_commands);
    // Sub-panels open offset from the input panel so that both stay visible.
    m_commands->move(m_input->pos() + QPoint(20, 20));
    m_commands->begin(m_draft.code);
}

void TMacroEditFrm::editOperand(int index)
{
    // The text operand opens the comment panel instead of the operand panel.
    if (textOperand(m_draft.code) == index) {
        panelOpened(m_comment);
        m_comment->move(m_input->pos() + QPoint(20, 20));
        m_comment->begin(fromGbk(m_draft.text));
        return;
    }
    const MacroCommand *command = macroCommand(m_draft.code);
    // Indexes outside the command's operand count are ignored.
    if (!command || index < 1 || index > command->operands) {
        return;
    }
    panelOpened(m_operand);
    m_operand->move(m_input->pos() + QPoint(20, 20));
    m_operand->begin(m_draft.code, index, m_draft.operands[static_cast<std::size_t>(index - 1)],
                     m_kind);
}

void TMacroEditFrm::operandEntered(int index, const MacroOperandDraft &operand)
{
    // index is 1-based, as editOperand passed it to the panel.
    m_draft.operands[static_cast<std::size_t>(index - 1)] = operand;
    panelClosed();
    showDraft();
}

void TMacroEditFrm::textEntered(const QString &text)
{
    // Panel text is converted to GBK, the encoding in which lines are kept.
    m_draft.text = toGbk(text);
    panelClosed();
    showDraft();
}

void TMacroEditFrm::updateLine()
{
    const std::optional<Message> refused = m_model.update(m_line, m_draft);
    // The line is redrawn even when the update is refused, because a refused update empties it.
    refreshLine(m_line);
    afterChange();
    if (refused) {
        showMessage(this, uiText(*refused), MessageIcon::Information);
    }
}

void TMacroEditFrm::insertLine()
{
    const std::optional<Message> refused = m_model.insert(m_line, m_draft);
    // Insert shifts the following lines, so the whole grid is redrawn.
    refreshGrid();
    afterChange();
    if (refused) {
        showMessage(this, uiText(*refused), MessageIcon::Information);
    }
}

void TMacroEditFrm::deleteLine(bool ask)
{
    // The input panel's Delete asks first; the context menu's Delete does not.
    if (ask &&
        showMessage(this, uiText("确定要删除目前指令吗 ？", "Delete the current instruction?"),
                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    m_model.remove(m_line);
    refreshGrid();
    afterChange();
    // After removal, the following line has moved up into m_line, so the draft reloads from it.
    m_draft = draftFromLine(m_model.line(m_line));
    showDraft();
}

void TMacroEditFrm::stepLine(int delta)
{
    const int next = m_line + delta;
    if (next >= 0 && next < kMacroLineCount) {
        selectLine(next);
    }
}

void TMacroEditFrm::undo()
{
    stepHistory(&MacroEditorModel::undo);
}

void TMacroEditFrm::redo()
{
    stepHistory(&MacroEditorModel::redo);
}

void TMacroEditFrm::stepHistory(bool (MacroEditorModel::*step)())
{
    // Only a step that took place redraws; afterChange runs either way.
    if ((m_model.*step)()) {
        refreshGrid();
        // Reloads the current line's draft from the restored table.
        followLine(m_line);
    }
    afterChange();
}

void TMacroEditFrm::cutLine()
{
    m_model.cut(m_line);
    refreshLine(m_line);
    afterChange();
}

void TMacroEditFrm::copyLine()
{
    // Copying leaves the grid and the menu state as they are.
    m_model.copy(m_line);
}

void TMacroEditFrm::pasteLine()
{
    if (m_model.paste(m_line)) {
        refreshLine(m_line);
        afterChange();
    }
}

void TMacroEditFrm::deleteAll()
{
    m_model.deleteAll();
    refreshGrid();
    afterChange();
}

bool TMacroEditFrm::save()
{
    // afterChange runs on both paths, so Save, Undo and Redo match the model after the attempt.
    if (const std::optional<Message> refused = m_model.save(m_project)) {
        showMessage(this, uiText(*refused));
        afterChange();
        return false;
    }
    afterChange();
    return true;
}

void TMacroEditFrm::openMacFile()
{
    const QString file =
        chooseFile(this, {false, uiText("打开宏文件", "Open a macro file"),
                          uiText("宏文件 (*.Mac);;备份文件 (*.BAK);;All Files (*)",
                                 "Macro files (*.Mac);;Backup files (*.BAK);;All Files (*)"),
                          QString::fromStdString(m_project.parent_path().string())});
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) {
        return;
    }
    std::optional<Message> refused;
    try {
        // A read failure becomes a message of the same form as a refused file; in both cases the
        // table stays as it was.
        refused = m_model.loadMacFile(readFile(toPath(file), kMaxMacFileBytes));
    } catch (const FileError &e) {
        refused = Message{std::string("宏文件无法读取: ") + e.what(),
                          std::string("The macro file cannot be read: ") + e.what()};
    }
    if (refused) {
        showMessage(this, uiText(*refused));
        return;
    }
    refreshGrid();
    selectLine(0);
    afterChange();
}

void TMacroEditFrm::saveMacFile()
{
    QString file = chooseFile(
        this, {true, uiText("另存宏文件", "Save the macro file as"),
               uiText("宏文件 (*.Mac);;All Files (*)", "Macro files (*.Mac);;All Files (*)"),
               QString::fromStdString(m_project.stem().string() + ".Mac")});
    if (file.isEmpty()) {
        return;
    }
    // Labels are checked before anything is written, so a refused table creates no file.
    if (const std::optional<Message> fault = checkLabels(m_model.table())) {
        showMessage(this, uiText(*fault));
        return;
    }
    std::filesystem::path target = toPath(file);
    // The extension is set to .Mac whatever the user typed.
    target.replace_extension(".Mac");
    try {
        requireOutputName(target);
        writeFileAtomic(target, encodeMacFile(m_model.table()));
    } catch (const FileError &e) {
        showMessage(this, uiText("宏文件无法写入: ", "The macro file cannot be written: ") +
                              QString::fromUtf8(e.what()));
    }
}

void TMacroEditFrm::print()
{
    printMacro(this, macroPrintLines(m_model.table(), m_kind, windowTitle(),
                                     QDateTime::currentDateTime()));
}

bool TMacroEditFrm::closeAllowed()
{
    // Closing is refused while the command or operand panel is open.
    if (m_commands->isVisible() || m_operand->isVisible()) {
        return false;
    }
    // No question means there is nothing to save.
    const std::optional<Message> question = m_model.closeQuestion(windowTitle().toStdString());
    if (!question) {
        return true;
    }
    const MessageAnswer answer =
        showMessage(this, uiText(*question), MessageIcon::Question, MessageButtons::YesNo,
                    QApplication::applicationName());
    if (answer != MessageAnswer::Yes) {
        // Reloading the current table resets the model's history and modified flag, so no later
        // close asks again. The database is not touched.
        m_model.load(m_model.table()); // discarded: the database keeps the saved program
        return true;
    }
    // A failed save keeps the window open; save has already shown its message.
    if (!save()) {
        return false;
    }
    // Compaction runs only after a successful save. Its failure is reported but does not stop the
    // close.
    if (const std::optional<Message> failed = compactMacroDb(m_project)) {
        showMessage(this, uiText(*failed), MessageIcon::Error);
    }
    return true;
}

void TMacroEditFrm::closeEvent(QCloseEvent *event)
{
    if (closeAllowed()) {
        // The input and comment panels are hidden, so the window reopens without them.
        m_input->hide();
        m_comment->hide();
        event->accept();
    } else {
        event->ignore();
    }
}

void TMacroEditFrm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // On a language change, the input panel is rebuilt from the draft.
        showDraft();
    }
    QWidget::changeEvent(event);
}

} // namespace atelion
