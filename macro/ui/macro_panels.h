#pragma once

#include "macro/macro_editor_model.h"
#include "macro/macro_operand.h"
#include "macro/ui/drag_panel.h"

class QLabel;
class QLineEdit;
class QRadioButton;

// The small input panels of the macro editor: the command table, one operand, and a text.
// Each reports its result by a signal and hides itself.
namespace atelion {

// "宏运算表": one radio button per command the panel offers.
class TMacroCommandPanel : public DragPanel
{
    Q_OBJECT
public:
    explicit TMacroCommandPanel(QWidget *parent);
    // Selects `code`, or Comment when the panel does not offer it (an empty line).
    void begin(int code);
    int selectedCode() const;

signals:
    void chosen(int code);
    void cancelled();

private:
    QList<QRadioButton *> m_buttons;
};

// "请输入": the kind and the value of operand `index` (1..3) of a command.
class TMacroOperandPanel : public DragPanel
{
    Q_OBJECT
public:
    explicit TMacroOperandPanel(QWidget *parent);
    void begin(int code, int index, const MacroOperandDraft &current,
               const MacroRegisterKind &kind);
    // OK: the value is checked against the kind's range; a refusal is shown and keeps the panel.
    void confirm();
    void cancel();

signals:
    void entered(int index, const atelion::MacroOperandDraft &operand);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showRange();

    QRadioButton *m_constant = nullptr;
    QRadioButton *m_register = nullptr;
    QLineEdit *m_value = nullptr;
    QLabel *m_range = nullptr;
    int m_code = 0;
    int m_index = 1;
    MacroOperandDraft m_current;
    MacroRegisterKind m_kind;
};

// "文字输入": the text of a comment line or of CHR, at most 50 bytes as stored.
class TMacroCommentPanel : public DragPanel
{
    Q_OBJECT
public:
    explicit TMacroCommentPanel(QWidget *parent);
    void begin(const QString &text);
    void confirm();

signals:
    void entered(const QString &text);
    void cancelled();

private:
    QLineEdit *m_text = nullptr;
};

} // namespace atelion
