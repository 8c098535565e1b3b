/*
 * Builds the position and property group boxes that organ dialogs share, and converts between
 * stored slot values and what the spins show. load sets every spin's range from the canvas and the
 * size mode before setting the values, so each value is clamped to the range that applies. store
 * always writes the lock and the colours, and writes the geometry only while m_geometryStored is
 * set. setMinimumSize and setSizeFromPicture take effect through the ranges, so they must be
 * called before load. slotText and setSlotText move slot texts between GBK and QString.
 */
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
    m_geometryLabels = {label("LeftLabel", u8("左边:")), label("TopLabel", u8("顶部:")),
                        label("WidthLabel", u8("宽度:")), label("HeightLabel", u8("高度:"))};
    addRow(pos, m_geometryLabels[0], m_left);
    addRow(pos, m_geometryLabels[1], m_top);
    pos->addWidget(m_locked, pos->rowCount(), 0, 1, 2);

    QGridLayout *prop = nullptr;
    m_property = group("PropertyGroup", u8("特性"), prop);
    // Created with the default minimum of 8. load re-applies m_minSize, so a setMinimumSize call
    // made before load still takes effect.
    m_width = spin("WidthSpin", m_minSize, kFieldLimit);
    m_height = spin("HeightSpin", m_minSize, kFieldLimit);
    m_back = new ColorSwatch;
    m_back->setObjectName("BackSwatch");
    m_front = new ColorSwatch;
    m_front->setObjectName("FrontSwatch");
    addRow(prop, m_geometryLabels[2], m_width);
    addRow(prop, m_geometryLabels[3], m_height);
    m_backLabel = label("BackLabel", backLabel);
    m_frontLabel = label("FrontLabel", frontLabel);
    addRow(prop, m_backLabel, m_back);
    addRow(prop, m_frontLabel, m_front);
}

void CommonFields::load(const PageStore &s, int page, int slot, Size canvas)
{
    // A canvas 640 wide, for example, allows a left of 0 to 632; a canvas narrower than the gap
    // allows only 0.
    m_left->setRange(0, std::max(0, canvas.width - kPositionGap));
    m_top->setRange(0, std::max(0, canvas.height - kPositionGap));
    if (m_sizeFromPicture) {
        // Picture sizes ignore the canvas and may be 0; only the spin limit bounds them.
        m_width->setRange(0, kFieldLimit);
        m_height->setRange(0, kFieldLimit);
    } else {
        // A minimum of 8 and a canvas 480 high give 8 to 480; a canvas smaller than the minimum
        // gives the minimum alone.
        m_width->setRange(m_minSize, std::max(m_minSize, canvas.width));
        m_height->setRange(m_minSize, std::max(m_minSize, canvas.height));
    }
    // Stored coordinates include kCanvasMargin. The spins show them without it, and store adds it
    // back.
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
    s.set(page, col::OrganLocked, slot, static_cast<std::uint8_t>(m_locked->isChecked() ? 1 : 0));
    // With geometry not stored, the four geometry columns keep whatever the page editor put there.
    if (m_geometryStored) {
        s.set(page, col::OrganLeft, slot,
              static_cast<std::uint16_t>(m_left->value() + kCanvasMargin));
        s.set(page, col::OrganTop, slot,
              static_cast<std::uint16_t>(m_top->value() + kCanvasMargin));
        s.set(page, col::OrganWidth, slot, static_cast<std::uint16_t>(m_width->value()));
        s.set(page, col::OrganHeight, slot, static_cast<std::uint16_t>(m_height->value()));
    }
    s.set(page, col::OrganBackCol, slot, m_back->colour());
    s.set(page, col::OrganFrontCol, slot, m_front->colour());
}

// The flag is read by the next load; the two spins are disabled at once.
void CommonFields::setSizeFromPicture()
{
    m_sizeFromPicture = true;
    m_width->setEnabled(false);
    m_height->setEnabled(false);
}

// Values are clamped to the current ranges, which are 0 to 65535 once the size comes from the
// picture.
void CommonFields::setSize(int width, int height)
{
    m_width->setValue(width);
    m_height->setValue(height);
}

void CommonFields::hideColourRows(bool back, bool front)
{
    // A true argument hides that row. The swatch keeps the colour it loaded, and store writes it
    // back unchanged.
    m_backLabel->setVisible(!back);
    m_back->setVisible(!back);
    m_frontLabel->setVisible(!front);
    m_front->setVisible(!front);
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
