#pragma once

#include "macro/macro_editor_model.h"
#include "macro/macro_operand.h"
#include "params/device_lists.h"

#include <QWidget>

#include <filesystem>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// The clock macro editor: a grid of the 100 lines, and small panels through which a line is
// put together command by command and operand by operand instead of typed as text.
namespace atelion {

class DragPanel;
class TMacroCommandPanel;
class TMacroCommentPanel;
class TMacroOperandPanel;

// Registers are the Link 1 protocol's first word device: its name and highest number.
MacroRegisterKind macroRegisterKind(const LinkDevices &link1);

class TMacroEditFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TMacroEditFrm(QWidget *parent = nullptr);
    ~TMacroEditFrm() override;

    // Loads the saved program of `project` (a new history). False, after showing why, when the
    // macro database cannot be read.
    bool load(const std::filesystem::path &project, const MacroRegisterKind &kind);
    const std::filesystem::path &project() const { return m_project; }
    const MacroEditorModel &model() const { return m_model; }
    const MacroDraft &draft() const { return m_draft; }

    int currentLine() const { return m_line; }
    // Selecting a line opens the input panel filled from it.
    void selectLine(int index);

    // The input panel's commands.
    void chooseCommand();
    void editOperand(int index); // 1..3
    void updateLine();
    void insertLine();
    void deleteLine(bool ask);
    void stepLine(int delta);

    // The context menu's commands.
    void undo();
    void redo();
    void cutLine();
    void copyLine();
    void pasteLine();
    void deleteAll();
    // The label check and the database save; false when refused (the message was shown).
    bool save();
    void openMacFile();
    void saveMacFile();
    void print();

    QAction *action(const char *objectName) const;
    QTableWidget *grid() const { return m_grid; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildGrid();
    QWidget *buildInputPanel();
    void buildContextMenu();
    void refreshGrid();
    void refreshLine(int index);
    void showDraft();
    // The grid's current line became `index`: the input panel shows it.
    void followLine(int index);
    void afterChange();
    // Undo or redo, then the grid and the input panel show the state it gave back.
    void stepHistory(bool (MacroEditorModel::*step)());
    void panelOpened(QWidget *panel);
    void panelClosed();
    void operandEntered(int index, const MacroOperandDraft &operand);
    void textEntered(const QString &text);
    bool closeAllowed();

    std::filesystem::path m_project;
    MacroRegisterKind m_kind;
    MacroEditorModel m_model;
    MacroDraft m_draft;
    int m_line = 0;

    QTableWidget *m_grid = nullptr;
    DragPanel *m_input = nullptr;
    TMacroCommandPanel *m_commands = nullptr;
    TMacroOperandPanel *m_operand = nullptr;
    TMacroCommentPanel *m_comment = nullptr;
    QMenu *m_menu = nullptr;
    QLineEdit *m_expression = nullptr;
    QLineEdit *m_commandName = nullptr;
    QLineEdit *m_operandFields[3] = {};
    QPushButton *m_operandButtons[3] = {};
    QCheckBox *m_dw = nullptr;
    QCheckBox *m_signed = nullptr;
};

} // namespace atelion
