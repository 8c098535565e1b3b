#pragma once

#include "organs/batch_modify.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// 批量修改: one change of colours, sizes or format fields for every organ of one type (or the
// page colour) on a range of pages. "执行" asks, checks and accepts; the caller then applies the
// change to the closed pages.
namespace atelion {

class ColorSwatch;

inline constexpr int kBatchTargets = 5;
inline constexpr int kDefaultBatchEnd = 50;

class TBatchPerfectFrm : public QDialog
{
    Q_OBJECT
public:
    TBatchPerfectFrm(int currentPage, QWidget *parent = nullptr);

    BatchChange change() const;
    int startPage() const;
    int endPage() const;

    // "执行": the question, then the checks; accepts when everything holds.
    bool execute();
    QString question() const;

    void chooseTarget(BatchTarget target);
    QRadioButton *target(BatchTarget t) const { return m_targets[static_cast<int>(t)]; }
    QCheckBox *use(BatchRow row) const { return m_rows[static_cast<int>(row)].use; }
    QWidget *control(BatchRow row) const { return m_rows[static_cast<int>(row)].control; }
    QSpinBox *start() const { return m_start; }
    QSpinBox *end() const { return m_end; }

private:
    struct Row
    {
        QLabel *caption = nullptr;
        QWidget *control = nullptr;
        QCheckBox *use = nullptr;
    };
    void buildRows();
    QString rowCaption(BatchRow row) const;
    QString targetCaption() const;
    BatchTarget chosenTarget() const;
    void highlight();
    int comboIndex(BatchRow row) const;

    std::array<QRadioButton *, kBatchTargets> m_targets{};
    std::array<Row, kBatchRows> m_rows{};
    QButtonGroup *m_targetGroup = nullptr;
    ColorSwatch *m_colour1 = nullptr;
    ColorSwatch *m_colour2 = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QSpinBox *m_start = nullptr;
    QSpinBox *m_end = nullptr;
    int m_currentPage = 1;
};

} // namespace atelion
