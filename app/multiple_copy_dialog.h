#pragma once

#include "organs/multiple_copy.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QSpinBox;

// TMulripleCopyFrm: repeats the selected organ in a grid, counting its address up from copy to
// copy. The copies are one undo step.
namespace atelion {

class TMainFrm;

class TMulripleCopyFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMulripleCopyFrm(TMainFrm &frame);

    MultipleCopySettings settings() const;
    // "确认": copies the selected organ, makes the copies, closes. False when nothing was made.
    bool run();

    QSpinBox *acrossEdit() const { return m_across; }
    QSpinBox *downEdit() const { return m_down; }
    QSpinBox *gapXEdit() const { return m_gapX; }
    QSpinBox *gapYEdit() const { return m_gapY; }
    QCheckBox *useCheck() const { return m_use; }
    QRadioButton *downFirstRadio() const { return m_downFirst; }

private:
    TMainFrm &m_frame;
    QSpinBox *m_across = nullptr;
    QSpinBox *m_down = nullptr;
    QSpinBox *m_gapX = nullptr;
    QSpinBox *m_gapY = nullptr;
    QCheckBox *m_use = nullptr;
    QRadioButton *m_acrossFirst = nullptr;
    QRadioButton *m_downFirst = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace atelion
