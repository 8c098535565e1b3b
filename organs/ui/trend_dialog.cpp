/*
 * Edits a trend graph organ that samples a word operand on link 1 or 2 into a gridded chart. The
 * constructor places the basic and control groups and keeps three time mark controls hidden
 * outside the layout, while load and store still read and write their columns. The full scale
 * bound follows the data type through fullValueRange. load calls it after selecting the stored
 * type and before setting the full value. validate requires the zero value to stay below the full
 * value.
 */
#include "organs/ui/trend_dialog.h"

#include "organs/organ_types.h"
#include "organs/ui/dialog_layout.h"
#include "organs/ui/format_lists.h"
#include "organs/ui/plc_device_help.h"
#include "organs/ui/word_operand_entry.h"
#include "organs/value_ranges.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {
// Index of the 32-bit entry in the data type list.
constexpr int k32Bit = 1;
constexpr int kMinGrid = 2, kMaxHorizontalGrid = 15, kMaxVerticalGrid = 31;
constexpr int kMinSamples = 2, kMaxSamples = 63;
constexpr int kMinInterval = 1, kMaxInterval = 60000;
constexpr int kFormMarkFormat = 2; // "HH:MM:SS"

// Sets the tooltip and returns the same spin box, so it can wrap spin() in one expression.
QSpinBox *hinted(QSpinBox *spin, const char *hint)
{
    spin->setToolTip(QString::fromUtf8(hint));
    return spin;
}

} // namespace

TGroupBoxCurrent::TGroupBoxCurrent(QWidget *parent)
    : OrganDialog(parent), m_common(u8("背景:"), u8("前景:"))
{
    setObjectName("GroupBoxCurrent");
    setWindowTitle(u8(" 趋势图属性 "));
    auto *layout = new QVBoxLayout(this);

    m_operand = new WordOperandEntry(
        "SourceSpin", "SourceLabel",
        [](const QString &dev) { return uiText("数据来源", "DatSources") + dev + ":"; }, this);
    // A new trend starts with source register 1.
    m_operand->number()->setValue(1);
    QGridLayout *bg = nullptr;
    QGroupBox *basic = group("BasicGroup", u8("基本"), bg);
    QPushButton *help = addDeviceRows(bg, m_operand);
    addRow(bg, m_operand->numberLabel(), m_operand->number());
    m_dataType = combo("DataTypeList", {u8("16 位"), u8("32 位")});
    addRow(bg, label("DataTypeLabel", u8("数据类型:")), m_dataType);
    m_horizontal = hinted(spin("HorizontalSpin", kMinGrid, kMaxHorizontalGrid), "0  ~ 15");
    m_vertical = hinted(spin("VerticalSpin", kMinGrid, kMaxVerticalGrid), "0  ~ 31");
    addRow(bg, label("HorizontalLabel", u8("横向格子数:")), m_horizontal);
    addRow(bg, label("VerticalLabel", u8("纵向格子数:")), m_vertical);

    QGridLayout *cg = nullptr;
    QGroupBox *control = group("ControlGroup", u8("控制"), cg);
    // Full scale starts at the 16-bit bound; fullValueRange resets the maximum from the data type.
    m_full = spin("FullSpin", 1, static_cast<int>(kMax16Bit));
    m_full->setValue(static_cast<int>(kMax16Bit));
    m_zero = hinted(spin("ZeroSpin", 0, static_cast<int>(kMax16Bit)), "0 ~ 65535");
    m_samples = hinted(spin("SamplesSpin", kMinSamples, kMaxSamples), "0 ~ 63");
    m_interval = hinted(spin("IntervalSpin", kMinInterval, kMaxInterval), "0 ~ 60000");
    m_samplesLabel = label("SamplesLabel", u8("数据采集:"));
    addRow(cg, label("FullLabel", u8("满额度值:")), m_full);
    addRow(cg, label("ZeroLabel", u8("零额度值:")), m_zero);
    addRow(cg, m_samplesLabel, withSuffix(m_samples, u8("点"), "PointsLabel"));
    m_samplesLabel->setBuddy(m_samples);
    QLabel *intervalLabel = label("IntervalLabel", u8("采样间隔:"));
    addRow(cg, intervalLabel, withSuffix(m_interval, u8("秒"), "SecondsLabel"));
    intervalLabel->setBuddy(m_interval);
    m_grid = check("GridCheck", u8("显示网格"));
    cg->addWidget(m_grid, cg->rowCount(), 1);
    // The time marks are kept but not offered.
    m_markFormat = combo("MarkFormatList", {"MM:SS", "HH:MM", "HH:MM:SS"}, this);
    m_markFormat->setCurrentIndex(kFormMarkFormat);
    m_marks = check("MarksCheck", u8("显示时间标注"), this);
    m_markFont = combo("MarkFontList", standardFontNames(), this);
    m_markFont->setCurrentIndex(1);
    // These controls stay hidden; load still fills them from the store, and store writes the font
    // and format indexes back but always clears the marks column.
    for (QWidget *w : {static_cast<QWidget *>(m_markFormat), static_cast<QWidget *>(m_marks),
                       static_cast<QWidget *>(m_markFont)}) {
        w->hide();
    }

    addColumns(layout, {{basic, control}, {m_common.positionGroup(), m_common.propertyGroup()}});
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    connect(help, &QPushButton::clicked, this, [this] {
        if (m_settings) {
            SpecifyingPLCDevicesHelp(*m_settings, m_operand->link());
        }
    });
    // Only the data type changes the full scale bound.
    connect(m_dataType, &QComboBox::currentIndexChanged, this, [this] { fullValueRange(); });
}

void TGroupBoxCurrent::fullValueRange()
{
    // Keeps the current minimum, sets the maximum from fullScaleMax for the chosen width, and
    // shows that bound in the tooltip.
    const long max = fullScaleMax(m_dataType->currentIndex() == k32Bit);
    setSpinRange(m_full, m_full->minimum(), static_cast<int>(max));
    m_full->setToolTip(QString("0 ~ %1").arg(max));
}

void TGroupBoxCurrent::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    // Title and samples label are set again on each load, using the historical trend captions.
    setWindowTitle(uiText("历史趋势图属性 ", "Historical trend graph attribute "));
    m_samplesLabel->setText(uiText("数据采集:", "DataAcq.:"));
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    // In this dialog the operand byte's high bit selects link 2, and its low part is the data
    // type.
    m_operand->load(*c.lists, OrganOperand::highBit(op) ? 2 : 1, OrganOperand::device(op),
                    s.get(page, col::OrganAddress, slot));
    selectStored(m_dataType, OrganOperand::low(op));
    // Runs after the type is selected and before the full value is set, so a 32-bit full value is
    // not clamped to the 16-bit bound.
    fullValueRange();
    const BytePair grid = BytePair::decode(s.get(page, col::OrganParamA, slot));
    m_horizontal->setValue(grid.high);
    m_vertical->setValue(grid.low);
    // The stored 32-bit value is capped at kMax32Bit before the cast to int.
    m_full->setValue(
        static_cast<int>(std::min<std::uint32_t>(s.get(page, col::OrganValueA, slot), kMax32Bit)));
    m_zero->setValue(
        static_cast<int>(std::min<std::uint32_t>(s.get(page, col::OrganValueB, slot), kMax16Bit)));
    // The Format column holds the sample count and the Flags column holds the interval in seconds.
    m_samples->setValue(s.get(page, col::OrganFormat, slot));
    m_interval->setValue(s.get(page, col::OrganFlags, slot));
    m_grid->setChecked(s.get(page, col::OrganOptionC, slot) != 0);
    m_marks->setChecked(s.get(page, col::OrganOptionA, slot) != 0);
    selectStored(m_markFont, s.get(page, col::OrganParamB, slot));
    selectStored(m_markFormat, s.get(page, col::OrganOptionD, slot));
    m_common.load(s, page, slot, c.canvas);
}

std::optional<Refusal> TGroupBoxCurrent::validate() const
{
    // Full 100 with zero 100 is refused and puts the focus on the full field; zero 99 passes.
    if (m_zero->value() >= m_full->value()) {
        return Refusal{
            uiText("满额度值必须 > 零额度值 ！", "Full limit value must be > zero limit value!"),
            m_full};
    }
    return std::nullopt;
}

void TGroupBoxCurrent::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->number()->value()));
    // Packs the data type, device and link-2 bit in the layout that load reads.
    s.set(
        page, col::OrganOperand, slot,
        OrganOperand::make(selectedIndex(m_dataType), m_operand->device(), m_operand->link() == 2));
    s.set(page, col::OrganParamA, slot,
          BytePair{m_horizontal->value(), m_vertical->value()}.encode());
    s.set(page, col::OrganValueA, slot, static_cast<std::uint32_t>(m_full->value()));
    s.set(page, col::OrganValueB, slot, static_cast<std::uint32_t>(m_zero->value()));
    s.set(page, col::OrganFormat, slot, static_cast<std::uint16_t>(m_samples->value()));
    s.set(page, col::OrganFlags, slot, static_cast<std::uint16_t>(m_interval->value()));
    s.set(page, col::OrganOptionC, slot, static_cast<std::uint8_t>(m_grid->isChecked()));
    // The hidden marks box is not stored; this column is always cleared.
    s.set(page, col::OrganOptionA, slot, std::uint8_t{0});
    s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(selectedIndex(m_markFont)));
    s.set(page, col::OrganOptionD, slot, static_cast<std::uint8_t>(selectedIndex(m_markFormat)));
}

} // namespace atelion
