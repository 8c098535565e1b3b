/*
 * Builds the bulk-change dialog: a radio row of targets, a grid of property rows each with a value
 * control and a Use box, and a page range. Choosing a target shows only the rows batchRowOffered
 * allows and unchecks every Use box. change() gathers all current values, plus use flags for rows
 * that are both checked and offered. Run goes through execute, which checks pulled fields, asks
 * for confirmation with a summary from question(), then requires a used row and an ordered range
 * before accepting. The dialog applies nothing itself: the result is left in change(), startPage()
 * and endPage().
 */
#include "editor/tools/batch_perfect_form.h"

#include "editor/tools/tool_window.h"
#include "model/page_layout.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"
#include "ui/edit_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {
namespace {
// Width ranges from 8 to 320 and height from 8 to 240. Both spins start at their maximum.
constexpr int kMinSide = 8;
constexpr int kMaxWidth = 320;
constexpr int kMaxHeight = 240;
// The green background marks the checked target and every checked Use box.
const char *const kChosenStyle = "background-color: #00ff00;";

struct Text
{
    const char *zh;
    const char *en;
};

// Indexed by the BatchTarget value; targetCaption reads it through chosenTarget().
constexpr Text kTargetCaptions[kBatchTargets] = {
    {"画面", "Window"}, {"文本", "Text"}, {"寄存器", "Register"},
    {"动态文本", "D.Text"}, {"长方形元素", "Rectangle"}};

// Indexed by the BatchRow value. For the rectangle target, rowCaption replaces the first two
// entries.
constexpr Text kRowCaptions[kBatchRows] = {
    {"背景:", "Back:"},   {"前景:", "Front:"},   {"宽度:", "Width:"},
    {"高度:", "Height:"}, {"边框:", "Border:"},  {"字体:", "Font:"},
    {"对齐:", "Align:"},  {"背景透明:", "Transparent:"}, {"口令保护:", "Password:"},
    {"等级:", "Level:"}};

QStringList texts(std::initializer_list<Text> list)
{
    QStringList out;
    for (const Text &t : list) {
        out << uiText(t.zh, t.en);
    }
    return out;
}

// A combo's index is the value comboIndex reads: Level "High" gives 4, and index 1 of Off/On means
// on. Colour and size rows get an empty list but never a combo.
QStringList choices(BatchRow row)
{
    switch (row) {
    case BatchRow::Border: return texts({{"无", "None"}, {"普通", "Plain"}, {"三维", "3D"}});
    case BatchRow::Font:
        return {QStringLiteral("16X16"), QStringLiteral("24X24"), QStringLiteral("32X32")};
    case BatchRow::Alignment:
        return texts({{"左边", "Left"}, {"中间", "Centre"}, {"右边", "Right"}});
    case BatchRow::Transparent:
    case BatchRow::Password: return texts({{"关", "Off"}, {"开", "On"}});
    case BatchRow::Level:
        return texts({{"普通", "Common"}, {"管理", "Manage"}, {"系统", "System"},
                      {"中级", "Middle"}, {"高级", "High"}, {"超级", "Super"}});
    default: return {};
    }
}
} // namespace

TBatchPerfectFrm::TBatchPerfectFrm(int currentPage, QWidget *parent)
    : QDialog(parent), m_currentPage(currentPage)
{
    setObjectName(QStringLiteral("BatchPerfectFrm"));
    setWindowTitle(uiText("批量修改", "Bulk changes"));
    auto *targets = new QGroupBox(this);
    auto *targetRow = new QHBoxLayout(targets);
    m_targetGroup = new QButtonGroup(this);
    // Each button id equals its target index, so checkedId maps straight back to BatchTarget.
    for (int i = 0; i < kBatchTargets; ++i) {
        m_targets[i] = new QRadioButton(uiText(kTargetCaptions[i].zh, kTargetCaptions[i].en));
        m_targets[i]->setObjectName(QStringLiteral("Target%1").arg(i));
        m_targetGroup->addButton(m_targets[i], i);
        targetRow->addWidget(m_targets[i]);
    }
    auto *rows = new QGroupBox(this);
    auto *rowGrid = new QGridLayout(rows);
    // buildRows must run before the loop below, which places the widgets it creates.
    buildRows();
    for (int i = 0; i < kBatchRows; ++i) {
        rowGrid->addWidget(m_rows[i].caption, i, 0);
        rowGrid->addWidget(m_rows[i].control, i, 1);
        rowGrid->addWidget(m_rows[i].use, i, 2);
    }

    m_start = controls::spin("StartPage", 1, kMaxPage, this);
    m_end = controls::spin("EndPage", 1, kMaxPage, this);
    m_end->setAccessibleName(uiText("结束画面", "End page"));
    m_start->setValue(1);
    // The page range starts from page 1 to kDefaultBatchEnd. The Current button narrows it to
    // m_currentPage at both ends.
    m_end->setValue(kDefaultBatchEnd);
    auto *current = new QPushButton(uiText("当前画面", "Current"), this);
    current->setObjectName(QStringLiteral("CurrentPageButton"));
    auto *run = new QPushButton(uiText("执行", "Run"), this);
    run->setObjectName(QStringLiteral("RunButton"));
    auto *close = new QPushButton(uiText("关闭", "Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto *range = new QHBoxLayout;
    auto *rangeLabel = new QLabel(uiText("画面范围:", "Window range:"), this);
    rangeLabel->setBuddy(m_start);
    range->addWidget(rangeLabel);
    range->addWidget(m_start);
    range->addWidget(new QLabel(QStringLiteral("~"), this));
    range->addWidget(m_end);
    range->addWidget(current);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(targets);
    layout->addWidget(rows);
    layout->addLayout(range);
    layout->addLayout(buttons);

    // chooseTarget runs on each click, even on the target already chosen, and clears its Use boxes
    // again.
    connect(m_targetGroup, &QButtonGroup::idClicked, this,
            [this](int id) { chooseTarget(static_cast<BatchTarget>(id)); });
    connect(current, &QPushButton::clicked, this, [this] {
        m_start->setValue(m_currentPage);
        m_end->setValue(m_currentPage);
    });
    connect(run, &QPushButton::clicked, this, &TBatchPerfectFrm::execute);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_targets[0]->setChecked(true);
    // Starts on the first target, so the rows shown match a checked button from the outset.
    chooseTarget(BatchTarget::Pages);
    adjustSize();
    placeAboveCentre(*this);
}

void TBatchPerfectFrm::buildRows()
{
    m_colour1 = new ColorSwatch(this);
    m_colour2 = new ColorSwatch(this);
    m_width = controls::spin("WidthSpin", kMinSide, kMaxWidth, this);
    m_width->setValue(kMaxWidth);
    m_height = controls::spin("HeightSpin", kMinSide, kMaxHeight, this);
    m_height->setValue(kMaxHeight);
    for (ColorSwatch *s : {m_colour1, m_colour2}) {
        s->setMinimumSize(48, 22);
    }
    for (int i = 0; i < kBatchRows; ++i) {
        const auto row = static_cast<BatchRow>(i);
        Row &r = m_rows[i];
        r.caption = new QLabel(this);
        // Four rows use dedicated widgets that change() reads directly; every other row gets a
        // combo.
        if (row == BatchRow::Back) {
            r.control = m_colour1;
        } else if (row == BatchRow::Front) {
            r.control = m_colour2;
        } else if (row == BatchRow::Width) {
            r.control = m_width;
        } else if (row == BatchRow::Height) {
            r.control = m_height;
        } else {
            auto *box = new QComboBox(this);
            box->addItems(choices(row));
            r.control = box;
        }
        // Names are 1-based: row 0 becomes Value1 and Use1.
        r.control->setObjectName(QStringLiteral("Value%1").arg(i + 1));
        r.caption->setBuddy(r.control);
        r.use = new QCheckBox(QStringLiteral("Use"), this);
        r.use->setObjectName(QStringLiteral("Use%1").arg(i + 1));
        // Rows keep their place when a target hides them: the dialog does not jump.
        for (QWidget *w : {static_cast<QWidget *>(r.caption), r.control,
                           static_cast<QWidget *>(r.use)}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        // Each toggle repaints the highlights.
        connect(r.use, &QCheckBox::toggled, this, &TBatchPerfectFrm::highlight);
    }
}

BatchTarget TBatchPerfectFrm::chosenTarget() const
{
    // A checkedId of -1, when no button is checked, falls back to the first target.
    return static_cast<BatchTarget>(std::max(0, m_targetGroup->checkedId()));
}

QString TBatchPerfectFrm::rowCaption(BatchRow row) const
{
    if (chosenTarget() == BatchTarget::Rectangle) {
        if (row == BatchRow::Back) {
            return uiText("边线:", "Edge:");
        }
        if (row == BatchRow::Front) {
            return uiText("填充:", "Fill:");
        }
    }
    const Text &t = kRowCaptions[static_cast<int>(row)];
    return uiText(t.zh, t.en);
}

QString TBatchPerfectFrm::targetCaption() const
{
    const Text &t = kTargetCaptions[static_cast<int>(chosenTarget())];
    return uiText(t.zh, t.en);
}

// A new target offers its own rows, none of them checked.
void TBatchPerfectFrm::chooseTarget(BatchTarget target)
{
    // The button is also checked here, so a call from code agrees with a click.
    m_targets[static_cast<int>(target)]->setChecked(true);
    for (int i = 0; i < kBatchRows; ++i) {
        const auto row = static_cast<BatchRow>(i);
        const bool offered = batchRowOffered(target, row);
        // Every Use box is cleared, including those of rows that stay offered.
        m_rows[i].use->setChecked(false);
        m_rows[i].caption->setText(rowCaption(row));
        for (QWidget *w : {static_cast<QWidget *>(m_rows[i].caption), m_rows[i].control,
                           static_cast<QWidget *>(m_rows[i].use)}) {
            w->setVisible(offered);
        }
    }
    highlight();
}

void TBatchPerfectFrm::highlight()
{
    for (QRadioButton *t : m_targets) {
        t->setStyleSheet(t->isChecked() ? QString::fromLatin1(kChosenStyle) : QString());
    }
    for (const Row &r : m_rows) {
        r.use->setStyleSheet(r.use->isChecked() ? QString::fromLatin1(kChosenStyle) : QString());
    }
}

int TBatchPerfectFrm::comboIndex(BatchRow row) const
{
    // The static_cast assumes the row's control is a combo, so only combo rows may be passed here.
    // An empty combo's -1 reads as 0.
    return std::max(0, static_cast<QComboBox *>(control(row))->currentIndex());
}

BatchChange TBatchPerfectFrm::change() const
{
    BatchChange c;
    c.target = chosenTarget();
    for (int i = 0; i < kBatchRows; ++i) {
        // A checked box on a row the target does not offer is not counted. Values are read for all
        // rows whether used or not.
        c.use[i] = m_rows[i].use->isChecked() &&
                   batchRowOffered(c.target, static_cast<BatchRow>(i));
    }
    c.colour1 = m_colour1->colour();
    c.colour2 = m_colour2->colour();
    c.width = m_width->value();
    c.height = m_height->value();
    c.border = comboIndex(BatchRow::Border);
    c.font = comboIndex(BatchRow::Font);
    c.alignment = comboIndex(BatchRow::Alignment);
    // Index 1 of Off/On means on.
    c.transparent = comboIndex(BatchRow::Transparent) == 1;
    c.password = comboIndex(BatchRow::Password) == 1;
    c.level = comboIndex(BatchRow::Level);
    return c;
}

int TBatchPerfectFrm::startPage() const
{
    return m_start->value();
}

int TBatchPerfectFrm::endPage() const
{
    return m_end->value();
}

QString TBatchPerfectFrm::question() const
{
    // The wording is chosen per language here rather than through uiText.
    const bool english = uiLanguage() == Language::English;
    QString text = english ? QStringLiteral("You choose the results:\n\nModify project = 【")
                           : QStringLiteral("您选择结果为:\n\n修改项目 = 【");
    text += targetCaption() + QStringLiteral("】\n\n");
    text += english ? QStringLiteral("Modify the properties = ") : QStringLiteral("修改属性 = ");
    const BatchChange c = change();
    bool first = true;
    for (int i = 0; i < kBatchRows; ++i) {
        if (!c.use[i]) {
            continue;
        }
        // The first used row follows the heading; each later one starts on a new indented line.
        // With Width and Height checked, this gives "【Width:】" then "\n\n           【Height:】".
        text += (first ? QStringLiteral("【") : QStringLiteral("\n\n           【")) +
                rowCaption(static_cast<BatchRow>(i)) + QStringLiteral("】");
        first = false;
    }
    text += english ? QStringLiteral("\n\nBatch changes cannot be recovered, whether to modify?")
                    : QStringLiteral("\n\n批量修改后不能被恢复，是否修改 ？");
    return text;
}

bool TBatchPerfectFrm::execute()
{
    // The pulled-fields check runs before anything is asked.
    if (const std::optional<Refusal> pulled = pulledFieldsRefusal(this)) {
        showRefusal(this, *pulled);
        return false;
    }
    // The question comes before the check that any row is used. With no row checked, the user
    // answers Yes and then sees the warning.
    if (showMessage(this, question(), MessageIcon::Question, MessageButtons::YesNo,
                    QStringLiteral("Bulk Changes")) != MessageAnswer::Yes) {
        return false;
    }
    const QString title = uiText("批量修改", "Bulk changes");
    if (!change().anyUsed()) {
        showMessage(this, uiText("没有选择修改属性 ！", "No. Choice Modify the properties!"),
                    MessageIcon::Warning, MessageButtons::Ok, title);
        return false;
    }
    // Equal pages pass: 5 to 5 is accepted, while 6 to 5 is refused with focus on the start page.
    if (endPage() < startPage()) {
        showMessage(this,
                    uiText("结束画面号必须大于开始画面号 ！",
                           "The end of the screen number must be greater than the start screen "
                           "number!"),
                    MessageIcon::Warning, MessageButtons::Ok, title);
        m_start->setFocus();
        return false;
    }
    // The dialog is accepted only after every check has passed.
    accept();
    return true;
}

} // namespace atelion
