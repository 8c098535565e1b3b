/*
 * Asks for the width and height a picture is stretched to, using two spin boxes bounded by the
 * kStretch limits. load seeds them, and chosenWidth and chosenHeight read them back after the
 * dialog closes. OK accepts only when pulledFieldsRefusal finds nothing, and shows the refusal
 * otherwise. Cancel, the Exit context-menu action and a double-click all reject, and showEvent
 * places the window 100 pixels above the screen centre.
 */
#include "organs/ui/picture_resize_window.h"

#include "organs/picture_library.h"
#include "ui/dialog_controls.h"
#include "ui/edit_dialog.h"
#include "ui/ui_text.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

// Made for each use, so its texts are composed in the interface language of the moment.
namespace atelion {
namespace {

// Upward offset from the screen centre applied in showEvent.
constexpr int kAboveCentre = 100;

} // namespace

TBmpExtendFrm::TBmpExtendFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BmpExtendFrm"));
    setWindowTitle(uiText(" 拉 伸 设 置", " Stretch settings"));
    auto *layout = new QVBoxLayout(this);
    auto *title = controls::label("TitleLabel", uiText("拉伸设置", "Stretch settings"), this);
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    m_width = controls::spin("WidthSpin", kStretchMinSide, kStretchMaxWidth, this);
    m_height = controls::spin("HeightSpin", kStretchMinSide, kStretchMaxHeight, this);
    controls::addRow(grid, controls::label("WidthLabel", uiText("宽度:", "Width:"), this), m_width);
    controls::addRow(grid, controls::label("HeightLabel", uiText("高度:", "Height:"), this),
                     m_height);
    layout->addLayout(grid);
    QPushButton *ok = controls::button("OkButton", uiText("确定(&Y)", "OK(&Y)"));
    QPushButton *cancel = controls::button("CancelButton", uiText("取消(&N)", "Cancel(&N)"));
    ok->setDefault(true);
    controls::addButtonRow(layout, {}, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, [this] {
        // A refusal keeps the window open after it is shown; accept is reached only when there is
        // none.
        if (const std::optional<Refusal> pulled = pulledFieldsRefusal(this)) {
            showRefusal(this, *pulled);
            return;
        }
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *exit = new QAction(uiText("退出(&E)", "&Exit"), this);
    exit->setObjectName(QStringLiteral("ExitItem"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    addAction(exit);
    // With this policy, a right-click on the window shows the actions added to it, here only Exit.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TBmpExtendFrm::load(int width, int height)
{
    m_width->setValue(width);
    m_height->setValue(height);
}

int TBmpExtendFrm::chosenWidth() const
{
    return m_width->value();
}

int TBmpExtendFrm::chosenHeight() const
{
    return m_height->value();
}

void TBmpExtendFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placement follows the base showEvent, so rect() has the shown size.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center() - QPoint(0, kAboveCentre));
    }
}

// A double-click anywhere on the window's own surface cancels it.
void TBmpExtendFrm::mouseDoubleClickEvent(QMouseEvent *)
{
    reject();
}

} // namespace atelion
