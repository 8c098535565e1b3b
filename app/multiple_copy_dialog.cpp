/*
 * Makes a grid of copies of the organ selected in the active page editor. The dialog collects the
 * copy counts, the gaps and the address-increase choices, and OK runs the copy before it closes.
 * run copies the organ to the clipboard, pumps events for a while and reads the clipboard back. It
 * then passes the page's clipboard data and the settings to makeMultipleCopies on an edit of the
 * page. Everything run needs comes through TMainFrm: the active editor, the selected slot, the
 * clipboard, the project and the device lists.
 */
#include "app/multiple_copy_dialog.h"

#include "app/clipboard_commands.h"
#include "app/main_window.h"
#include "app/parameter_commands.h"
#include "editor/structure_page.h"
#include "organs/ui/organ_dialog.h"
#include "ui/dialog_controls.h"
#include "ui/edit_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {
namespace {

// Copy counts run from 1 to kMaxCount and gaps from 1 to kMaxGap, because spin sets 1 as the
// minimum.
constexpr int kMaxCount = 10;
constexpr int kMaxGap = 50;
constexpr int kDefaultCount = 2;
constexpr int kDefaultGap = 5;
// The wait that lets the clipboard exchange settle before the copies are made.
constexpr int kWaitSteps = 200;

// A spin box with range 1..max that starts at value.
QSpinBox *spin(const char *name, int max, int value)
{
    QSpinBox *box = controls::spin(name, 1, max);
    box->setValue(value);
    return box;
}

QGroupBox *group(const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

} // namespace

TMulripleCopyFrm::TMulripleCopyFrm(TMainFrm &frame) : QDialog(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("MulripleCopyFrm"));
    setWindowTitle(uiText("多重复制", "Multiple copy"));
    m_across = spin("AcrossSpin", kMaxCount, kDefaultCount);
    m_down = spin("DownSpin", kMaxCount, kDefaultCount);
    m_gapX = spin("GapXSpin", kMaxGap, kDefaultGap);
    m_gapY = spin("GapYSpin", kMaxGap, kDefaultGap);
    m_use = new QCheckBox(uiText("使用", "Use"));
    m_use->setChecked(true);
    m_acrossFirst = new QRadioButton(uiText("水平方向", "Across first"));
    m_downFirst = new QRadioButton(uiText("垂直方向", "Down first"));
    m_acrossFirst->setChecked(true);
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);

    auto *counts = new QFormLayout;
    counts->addRow(uiText("水平方向个数", "Count across"), m_across);
    counts->addRow(uiText("垂直方向个数", "Count down"), m_down);
    auto *gaps = new QFormLayout;
    gaps->addRow(uiText("水平距离点数", "Horizontal gap (pixels)"), m_gapX);
    gaps->addRow(uiText("垂直距离点数", "Vertical gap (pixels)"), m_gapY);
    auto *address = new QVBoxLayout;
    address->addWidget(m_use);
    address->addWidget(m_acrossFirst);
    address->addWidget(m_downFirst);

    auto *ok = new QPushButton(uiText("确认(&Y)", "OK(&Y)"));
    auto *cancel = new QPushButton(uiText("取消(&N)", "Cancel(&N)"));
    ok->setDefault(true);
    // A refusal is shown and the dialog stays open. Otherwise the dialog is accepted after run,
    // whatever run returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (const std::optional<Refusal> pulled = pulledFieldsRefusal(this)) {
            showRefusal(this, *pulled);
            return;
        }
        run();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group(uiText("复制数量", "Number of copies"), counts));
    layout->addWidget(group(uiText("间隔", "Spacing"), gaps));
    layout->addWidget(group(uiText("递增地址", "Increase address"), address));
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    adjustSize(); // placed by its own size
    placeAboveCentre(this);
}

// Positional initialization, so the order here must match the members of MultipleCopySettings.
MultipleCopySettings TMulripleCopyFrm::settings() const
{
    return {m_across->value(),    m_down->value(),
            m_gapX->value(),      m_gapY->value(),
            m_use->isChecked(),   m_acrossFirst->isChecked()};
}

// Returns false when there is no active editor, when the slot has no preview, when the clipboard
// then holds another kind, or when the page is left unchanged.
bool TMulripleCopyFrm::run()
{
    TStructureP *editor = m_frame.activeEditor();
    const int slot = m_frame.state().SelectedSlot;
    if (!editor || !editor->preview(slot)) {
        return false;
    }
    ClipboardCommands &clipboard = m_frame.clipboard();
    clipboard.copyOrgan();
    m_progress->setRange(1, kWaitSteps);
    // The step is kWaitSteps / 10 = 20, so this takes values 1, 21, ..., 181: ten passes, each
    // processing pending events once.
    for (int step = 1; step <= kWaitSteps; step += kWaitSteps / 10) {
        m_progress->setValue(step);
        QCoreApplication::processEvents();
    }
    // Take the copy now rather than rely on the clipboard's notification having arrived.
    clipboard.ReceiveClipboardData();
    // The clipboard has to hold the kind of the slot just copied, or no copies are made.
    if (clipboard.clipboard().kind() != slot) {
        return false;
    }
    const int page = editor->pageNumber();
    const MultipleCopySettings s = settings();
    // The bar counts along the first direction. For example, across first with 3 across gives the
    // range 0..3, and the callback moves it as copies are made.
    m_progress->setRange(0, s.acrossFirst ? s.across : s.down);
    PageEdit edit = m_frame.project().editPage(page);
    const MultipleCopyResult result = makeMultipleCopies(
        edit.store(), page, clipboard.pageClipboard(), slot, editor->pageSize(), s,
        addressLimits(m_frame.params().deviceLists()),
        [this](int made) { m_progress->setValue(made); });
    if (result.noFreeSlot) {
        showMessage(this, uiText(noFreeSlotMessage()));
    }
    // Nothing is committed unless makeMultipleCopies changed the page. The commit is marked as an
    // organ change.
    if (!edit.changed()) {
        return false;
    }
    edit.commit(page_change::Organs);
    return true;
}

} // namespace atelion
