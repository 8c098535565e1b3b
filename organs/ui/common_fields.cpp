#include "organs/ui/common_fields.h"

#include "organs/organ_types.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace atelion {

using namespace controls;

namespace {
constexpr int kMinOrganSize = 8;
constexpr int kPositionGap = 8; // a position leaves at least this much of the canvas
constexpr int kFieldLimit = 65535;
} // namespace

CommonFields::CommonFields(const QString &backLabel, const QString &frontLabel)
{
    QGridLayout *pos = nullptr;
    m_position = group("PositionGroup", u8("位置"), pos);
    m_left = spin("LeftSpin", 0, kFieldLimit);
    m_top = spin("TopSpin", 0, kFieldLimit);
    m_locked = check("LockCheck", u8("移动锁定"));
    addRow(pos, label("LeftLabel", u8("左边:")), m_left);
    addRow(pos, label("TopLabel", u8("顶部:")), m_top);
    pos->addWidget(m_locked, pos->rowCount(), 0, 1, 2);

    QGridLayout *prop = nullptr;
    m_property = group("PropertyGroup", u8("特性"), prop);
    m_width = spin("WidthSpin", kMinOrganSize, kFieldLimit);
    m_height = spin("HeightSpin", kMinOrganSize, kFieldLimit);
    m_back = new ColorSwatch;
    m_back->setObjectName("BackSwatch");
    m_front = new ColorSwatch;
    m_front->setObjectName("FrontSwatch");
    addRow(prop, label("WidthLabel", u8("宽度:")), m_width);
    addRow(prop, label("HeightLabel", u8("高度:")), m_height);
    addRow(prop, label("BackLabel", backLabel), m_back);
    addRow(prop, label("FrontLabel", frontLabel), m_front);
}

void CommonFields::load(const PageStore &s, int page, int slot, Size canvas)
{
    m_left->setRange(0, std::max(0, canvas.width - kPositionGap));
    m_top->setRange(0, std::max(0, canvas.height - kPositionGap));
    m_width->setRange(kMinOrganSize, std::max(kMinOrganSize, canvas.width));
    m_height->setRange(kMinOrganSize, std::max(kMinOrganSize, canvas.height));
    m_left->setValue(s.get(page, col::OrganLeft, slot) - kCanvasMargin);
    m_top->setValue(s.get(page, col::OrganTop, slot) - kCanvasMargin);
    m_locked->setChecked(s.get(page, col::OrganLocked, slot) != 0);
    m_width->setValue(s.get(page, col::OrganWidth, slot));
    m_height->setValue(s.get(page, col::OrganHeight, slot));
    m_back->setColour(s.get(page, col::OrganBackCol, slot));
    m_front->setColour(s.get(page, col::OrganFrontCol, slot));
}

void CommonFields::store(PageStore &s, int page, int slot) const
{
    s.set(page, col::OrganLeft, slot, static_cast<std::uint16_t>(m_left->value() + kCanvasMargin));
    s.set(page, col::OrganTop, slot, static_cast<std::uint16_t>(m_top->value() + kCanvasMargin));
    s.set(page, col::OrganLocked, slot, static_cast<std::uint8_t>(m_locked->isChecked() ? 1 : 0));
    s.set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(m_width->value()));
    s.set(page, col::OrganHeight, slot, static_cast<std::uint16_t>(m_height->value()));
    s.set(page, col::OrganBackCol, slot, m_back->colour());
    s.set(page, col::OrganFrontCol, slot, m_front->colour());
}

QString slotText(const PageStore &s, int page, TextColumn column, int slot)
{
    return fromGbk(s.text(page, column, slot));
}

void setSlotText(PageStore &s, int page, TextColumn column, int slot, const QString &text)
{
    s.setText(page, column, slot, toGbk(text));
}

} // namespace atelion
