/*
 * Declares the ASCII/Chinese organ's dialog. It loads from and stores to one page slot, and it
 * never refuses the entered values.
 */
#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/organ_dialog.h"

class QSpinBox;

// TGroupChangingLetter: a character string read from a run of consecutive PLC registers.
namespace atelion {

class WordOperandEntry;

class TGroupChangingLetter : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupChangingLetter(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    // Never refuses, because the spin boxes already hold the length to 1..50.
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The page store from the last load, used by the help button; it is not owned by the dialog.
    const PageStore *m_settings = nullptr;
    WordOperandEntry *m_operand = nullptr;
    QSpinBox *m_length = nullptr;
    FormatLists m_format;
    CommonFields m_common;
};

} // namespace atelion
