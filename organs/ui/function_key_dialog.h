/*
 * Declares the function-key dialog, which loads, edits and stores one organ slot through the
 * OrganDialog interface, with format lists and common fields shared with other organ dialogs.
 */
#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// TGroupBoxFunKey: a touch button that jumps to another page or runs one of the panel's
// built-in functions.
namespace atelion {

class TGroupBoxFunKey : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxFunKey(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    // Any combination of fields is accepted.
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    void kindRule();
    void functionRule();

    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QCheckBox *m_transparent = nullptr;
    QCheckBox *m_password = nullptr;
    // Groups the two kind radios so that checking one unchecks the other.
    QButtonGroup *m_kind = nullptr;
    QRadioButton *m_jump = nullptr;
    QRadioButton *m_advanced = nullptr;
    QLabel *m_jumpLabel = nullptr;
    QComboBox *m_target = nullptr;
    QComboBox *m_function = nullptr;
    FormatLists m_format;
    CommonFields m_common;
};

} // namespace atelion
