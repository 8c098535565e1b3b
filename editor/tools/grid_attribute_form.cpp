/*
 * Edits the grid's X and Y spacing and its colour. A caller fills the controls with load, runs the
 * dialog, and after acceptance copies the values back with store. validate never refuses, so "Yes"
 * accepts whatever the controls hold. The spin boxes limit both spacings to
 * kMinGridSpacing..kMaxGridSpacing.
 */
#include "editor/tools/grid_attribute_form.h"

#include "editor/tools/tool_window.h"
#include "model/program_config.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

TGriAttribute::TGriAttribute(QWidget *parent) : EditDialog(parent)
{
    setObjectName(QStringLiteral("GriAttribute"));
    setWindowTitle(uiText("格栅属性", "Grid attributes"));
    // Both spacing boxes share one range, which their tooltip shows as "min ~ max".
    const auto spin = [this](const char *name) {
        QSpinBox *s = controls::spin(name, kMinGridSpacing, kMaxGridSpacing, this);
        s->setToolTip(QStringLiteral("%1 ~ %2").arg(kMinGridSpacing).arg(kMaxGridSpacing));
        return s;
    };
    m_griX = spin("GriX");
    m_griY = spin("GriY");
    m_colour = new ColorSwatch(this);
    m_colour->setObjectName(QStringLiteral("GriColor"));
    m_colour->setMinimumSize(48, 22);

    auto *spacing = new QGroupBox(uiText("格栅间隔:", "Grid spacing:"), this);
    auto *spacingRows = new QGridLayout(spacing);
    controls::addRow(spacingRows, new QLabel(QStringLiteral("X:"), spacing), m_griX);
    controls::addRow(spacingRows, new QLabel(QStringLiteral("Y:"), spacing), m_griY);
    auto *colour = new QGroupBox(uiText("格栅颜色:", "Grid colour:"), this);
    auto *colourRow = new QVBoxLayout(colour);
    colourRow->addWidget(m_colour);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(uiText("确定(&Y)", "&Yes"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    // Being the default button, "Yes" is triggered by Enter.
    ok->setDefault(true);
    buttons->addButton(uiText("取消(&N)", "&No"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(spacing);
    layout->addWidget(colour);
    layout->addWidget(buttons);
    adjustSize();
    placeAboveCentre(*this);
}

void TGriAttribute::load(const GridAttributes &grid)
{
    // QSpinBox::setValue clamps to the spin range, so a stored spacing outside it comes back from
    // store changed to the nearest limit.
    m_griX->setValue(grid.griX);
    m_griY->setValue(grid.griY);
    m_colour->setColour(grid.colour);
}

void TGriAttribute::store(GridAttributes &grid) const
{
    grid.griX = m_griX->value();
    grid.griY = m_griY->value();
    grid.colour = m_colour->colour();
}

} // namespace atelion
