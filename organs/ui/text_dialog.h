/*
 * Declares the text organ dialog, which edits two language texts, font and alignment, and the
 * shared position and property fields; it never refuses input.
 */
#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

class QLineEdit;

// TGroupBoxText: a fixed text in the panel's two languages.
namespace atelion {

class TGroupBoxText : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxText(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    FormatLists m_format;
    CommonFields m_common;
};

} // namespace atelion
