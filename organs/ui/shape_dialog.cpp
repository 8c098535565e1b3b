/*
 * Edits the drawn-shape organs and shows only the controls that the loaded organ type uses. Every
 * type other than scale and line gets three switch rows (horizontal movement, vertical movement
 * and visibility), each with a register field on the one operand device. A scale gets a direction
 * and tick counts, and a line gets a line width and read-only end points derived from its stored
 * box. load must set m_type first, because showKind, showGeometry, ticksAndWidth and store all
 * branch on it, and the same page columns mean different things in each branch.
 */
#include "organs/ui/shape_dialog.h"

#include "organs/organ_catalogue.h"
#include "organs/organ_types.h"
#include "organs/shape_rules.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/plc_device_help.h"
#include "organs/ui/word_operand_entry.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace atelion {

using namespace controls;

namespace {

// The read-only end points of a line may lie left of or above the canvas.
constexpr int kEndPointLimit = 1 << 17;

// Label for each register field: the caption, the device name and a colon.
QString registerLabel(const QString &dev)
{
    return uiText("寄存器号", "Register") + dev + ":";
}

// Caps a stored 32-bit value at INT_MAX before it reaches an int spin box, so 0xFFFFFFFF becomes
// INT_MAX instead of wrapping to -1.
int fromStored(std::uint32_t value)
{
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

// Spin box whose bounds come from a ValueRange, narrowed to int.
QSpinBox *rangeSpin(const char *name, const ValueRange &range)
{
    return spin(name, static_cast<int>(range.min), static_cast<int>(range.max));
}

} // namespace

TGroupDrawPicture::TGroupDrawPicture(QWidget *parent)
    : OrganDialog(parent), m_common(u8("背景:"), u8("颜色:"))
{
    setObjectName("GroupDrawPicture");
    setWindowTitle(u8("长方形元素属性"));
    auto *layout = new QVBoxLayout(this);

    // The operand's number field serves as the horizontal movement register; the vertical and
    // visibility fields are added as its dependents, with labels from registerLabel.
    m_operand = new WordOperandEntry("HorizontalSpin", "HorizontalLabel", registerLabel, this);
    QGridLayout *rg = nullptr;
    QGroupBox *reg = group("RegisterGroup", u8("寄存器"), rg);
    QPushButton *help = addDeviceRows(rg, m_operand);
    m_horizontal = check("HorizontalCheck", u8("水平移动 ------>"));
    m_vertical = check("VerticalCheck", u8("垂直移动 ------>"));
    m_visible = check("VisibleCheck", u8("可见度   ------>"));
    m_verticalLabel = label("VerticalLabel", QString());
    m_visibleLabel = label("VisibleLabel", QString());
    m_verticalRegister = spin("VerticalSpin", 0, 65535);
    m_visibleRegister = spin("VisibleSpin", 0, 65535);
    m_operand->addDependent(m_verticalRegister);
    m_operand->addDependent(m_visibleRegister);
    m_operand->addLabel(m_verticalLabel, registerLabel);
    m_operand->addLabel(m_visibleLabel, registerLabel);
    // Each switch row fills three columns: switch, register label and register field.
    const auto rows = registerRows();
    for (const auto &[box, name, number] : rows) {
        const int row = rg->rowCount();
        rg->addWidget(box, row, 0);
        rg->addWidget(name, row, 1);
        rg->addWidget(number, row, 2);
    }
    m_outlineLabel = label("OutlineLabel", u8("外形:"));
    m_outline = combo("OutlineList", {u8("平长方形"), u8("凹长方形"), u8("凸长方形")});
    addRow(rg, m_outlineLabel, m_outline);
    m_fill = check("FillCheck", u8("填充"));
    rg->addWidget(m_fill, rg->rowCount(), 0, 1, 2);

    QGridLayout *dg = nullptr;
    m_display = group("DisplayGroup", u8("显示"), dg);
    m_directionLabel = label("KindLabel", u8("种类:"));
    m_direction = combo("DirectionList", {u8("向上"), u8("向下"), u8("向左"), u8("向右")});
    m_lineWidthLabel = label("LineWidthLabel", u8("线宽:"));
    m_lineWidth = rangeSpin("LineWidthSpin", kLineWidthRange);
    m_majorLabel = label("MajorLabel", u8("主要刻度数目:"));
    m_major = rangeSpin("MajorSpin", kMajorTickRange);
    m_minorLabel = label("MinorLabel", u8("次要刻度数目:"));
    m_minor = rangeSpin("MinorSpin", kMinorTickRange);
    addRow(dg, m_directionLabel, m_direction);
    addRow(dg, m_lineWidthLabel, m_lineWidth);
    addRow(dg, m_majorLabel, m_major);
    addRow(dg, m_minorLabel, m_minor);

    m_common.setMinimumSize(kShapeMinSize);
    m_common.hideColourRows(true, false);
    addColumns(layout, {{reg, m_display}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    // Help follows the operand's current link, which may be 1 or 2 in this dialog.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, m_operand->link());
        }
    });
    // Each switch enables or greys its own label and field; the call after the loop sets the
    // initial state.
    for (QCheckBox *box : {m_horizontal, m_vertical, m_visible}) {
        connect(box, &QCheckBox::toggled, this, [this] { registerSwitches(); });
    }
    registerSwitches();
}

// Built anew on each call from the member pointers, in the order horizontal, vertical, visible,
// which matches the OptionA, OptionB and OptionC columns used in load and store.
std::array<TGroupDrawPicture::RegisterRow, 3> TGroupDrawPicture::registerRows() const
{
    return {{{m_horizontal, m_operand->numberLabel(), m_operand->number()},
             {m_vertical, m_verticalLabel, m_verticalRegister},
             {m_visible, m_visibleLabel, m_visibleRegister}}};
}

bool TGroupDrawPicture::ticksAndWidth() const
{
    // True for scale and line, which use the display group, reuse the operand columns for tick and
    // width data, and hide the register rows.
    return m_type == organ::Scale || m_type == organ::Line;
}

// Which controls the organ's type shows.
void TGroupDrawPicture::showKind()
{
    const bool line = m_type == organ::Line;
    const bool scale = m_type == organ::Scale;
    // The outline list is shown only for rectangles; the fill box is hidden for lines and renamed
    // to axis display for scales.
    m_outlineLabel->setVisible(m_type == organ::Rectangle);
    m_outline->setVisible(m_type == organ::Rectangle);
    m_display->setVisible(ticksAndWidth());
    for (QWidget *w : std::initializer_list<QWidget *>{m_directionLabel, m_direction, m_majorLabel,
                                                       m_major, m_minorLabel, m_minor}) {
        w->setVisible(scale);
    }
    m_lineWidthLabel->setVisible(line);
    m_lineWidth->setVisible(line);
    m_fill->setVisible(!line);
    m_fill->setText(scale ? uiText("显示坐标轴", "Axis display") : uiText("填充", "Fill"));
    const auto rows = registerRows();
    for (const auto &[box, name, number] : rows) {
        box->setVisible(!ticksAndWidth());
        name->setVisible(!ticksAndWidth());
        number->setVisible(!ticksAndWidth());
    }
    // The title is built from the catalogue row's Chinese and English names plus a fixed suffix.
    const OrganTypeRow &row = organRow(m_type);
    setWindowTitle(uiText((std::string(row.zh) + "元素属性").c_str(),
                          (std::string(row.en) + " Element Attribute").c_str()));
}

void TGroupDrawPicture::showGeometry(const PageStore &s, int page, int slot)
{
    const auto labels = m_common.geometryLabels();
    const auto spins = m_common.geometrySpins();
    const bool line = m_type == organ::Line;
    // The geometry fields are marked as not stored for a line, because its box is only shown as
    // end points.
    m_common.setGeometryStored(!line);
    // For other types the labels are reset and the fields re-enabled, since an earlier line load
    // may have renamed and disabled them.
    if (!line) {
        const QString texts[] = {uiText("左边:", "Left:"), uiText("顶部:", "Top:"),
                                 uiText("宽度:", "Width:"), uiText("高度:", "High:")};
        for (std::size_t i = 0; i < spins.size(); ++i) {
            labels[i]->setText(texts[i]);
            spins[i]->setEnabled(true);
        }
        return;
    }
    // End points are computed from the stored box plus the OptionB flag.
    const LineEnds ends =
        dialogLineEnds(s.get(page, col::OrganLeft, slot), s.get(page, col::OrganTop, slot),
                       s.get(page, col::OrganWidth, slot), s.get(page, col::OrganHeight, slot),
                       s.get(page, col::OrganOptionB, slot) != 0);
    const int values[] = {ends.x1, ends.y1, ends.x2, ends.y2};
    const char *const names[] = {"X1:", "Y1:", "X2:", "Y2:"};
    for (std::size_t i = 0; i < spins.size(); ++i) {
        labels[i]->setText(QString::fromLatin1(names[i]));
        spins[i]->setEnabled(false);
        // The range is widened before setValue; otherwise an end point left of or above the canvas
        // would be clamped to the earlier minimum.
        spins[i]->setRange(-kEndPointLimit, kEndPointLimit);
        spins[i]->setValue(values[i]);
    }
}

void TGroupDrawPicture::registerSwitches()
{
    const auto rows = registerRows();
    for (const auto &[box, name, number] : rows) {
        name->setEnabled(box->isChecked());
        number->setEnabled(box->isChecked());
    }
}

void TGroupDrawPicture::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // The type must be known before showKind and every ticksAndWidth branch below.
    m_type = s.organType(page, slot);
    showKind();
    m_common.load(s, page, slot, c.canvas);
    // For every type, the flags column carries the fill or axis bit, the operand device and the
    // link-2 bit.
    const std::uint16_t flags = s.get(page, col::OrganFlags, slot);
    m_fill->setChecked(fillOrAxisTicked(flags));
    // Scales and lines reuse the columns: Address holds the major tick count, Operand the minor
    // count, ParamA the direction index and Format the line width. The switches are not loaded
    // here and keep their previous state behind the hidden rows.
    if (ticksAndWidth()) {
        m_major->setValue(s.get(page, col::OrganAddress, slot));
        m_minor->setValue(s.get(page, col::OrganOperand, slot));
        selectStored(m_direction, s.get(page, col::OrganParamA, slot));
        m_lineWidth->setValue(s.get(page, col::OrganFormat, slot));
    } else {
        m_horizontal->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
        m_vertical->setChecked(s.get(page, col::OrganOptionB, slot) != 0);
        m_visible->setChecked(s.get(page, col::OrganOptionC, slot) != 0);
    }
    // The operand is loaded for every type, using the link and device from the flags and the
    // horizontal register from ValueA.
    m_operand->load(*c.lists, OrganFlagsOperand::link2(flags) ? 2 : 1,
                    OrganFlagsOperand::device(flags),
                    fromStored(s.get(page, col::OrganValueA, slot)));
    // Runs after m_common.load, so a line's computed end points are the last values written into
    // the geometry fields.
    showGeometry(s, page, slot);
    if (!ticksAndWidth()) {
        m_verticalRegister->setValue(fromStored(s.get(page, col::OrganValueB, slot)));
        // For movable shapes, OrganAddress holds the visibility register instead of the major tick
        // count.
        m_visibleRegister->setValue(s.get(page, col::OrganAddress, slot));
        selectStored(m_outline, s.get(page, col::OrganParamB, slot));
    }
    registerSwitches();
    // The rows of another type leave no empty space.
    layout()->activate();
    adjustSize();
}

void TGroupDrawPicture::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    // Uses the same column mapping as load, so OrganAddress receives either the major tick count
    // or the visibility register.
    if (ticksAndWidth()) {
        s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_major->value()));
        s.set(page, col::OrganOperand, slot, static_cast<std::uint8_t>(m_minor->value()));
        s.set(page, col::OrganParamA, slot, static_cast<std::uint16_t>(selectedIndex(m_direction)));
        s.set(page, col::OrganFormat, slot, static_cast<std::uint16_t>(m_lineWidth->value()));
    } else {
        s.set(page, col::OrganOptionA, slot, static_cast<std::uint8_t>(m_horizontal->isChecked()));
        s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(m_vertical->isChecked()));
        s.set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(m_visible->isChecked()));
        s.set(page, col::OrganValueA, slot,
              static_cast<std::uint32_t>(m_operand->number()->value()));
        s.set(page, col::OrganValueB, slot,
              static_cast<std::uint32_t>(m_verticalRegister->value()));
        s.set(page, col::OrganAddress, slot,
              static_cast<std::uint16_t>(m_visibleRegister->value()));
        s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(selectedIndex(m_outline)));
    }
    // Flags are written for every type, so a scale or line still keeps its device and link.
    s.set(page, col::OrganFlags, slot,
          shapeFlags(m_fill->isChecked(), m_operand->device(), m_operand->link() == 2));
}

} // namespace atelion
