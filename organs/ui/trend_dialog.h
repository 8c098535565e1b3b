/*
 * Declares the trend organ's dialog, an OrganDialog whose fields cover the sampled register, its
 * data type, the horizontal and vertical sizes, full and zero values, sample count, interval, grid
 * and marks. The three overrides work as a set: load fills the fields for one page and slot,
 * validate may return a Refusal, and store writes the fields back to a PageStore for a page and
 * slot.
 */
#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// TGroupBoxCurrent: the historical trend graph of one register, sampled at a fixed interval.
namespace atelion {

class WordOperandEntry;

class TGroupBoxCurrent : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxCurrent(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override;
    void store(PageStore &store, int page, int slot) const override;

private:
    void fullValueRange();

    const PageStore *m_settings = nullptr;
    // The register operand; its device list, register bound and notation come from
    // WordOperandEntry's refresh.
    WordOperandEntry *m_operand = nullptr;
    QComboBox *m_dataType = nullptr;
    QSpinBox *m_horizontal = nullptr;
    QSpinBox *m_vertical = nullptr;
    QSpinBox *m_full = nullptr;
    QSpinBox *m_zero = nullptr;
    QLabel *m_samplesLabel = nullptr;
    QSpinBox *m_samples = nullptr;
    QSpinBox *m_interval = nullptr;
    QCheckBox *m_grid = nullptr;
    QComboBox *m_markFormat = nullptr;
    QCheckBox *m_marks = nullptr;
    QComboBox *m_markFont = nullptr;
    CommonFields m_common;
};

} // namespace atelion
