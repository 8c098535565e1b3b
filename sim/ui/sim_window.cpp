/*
 * Assembles the simulator's window around a PanelSimulator: the scaled PanelScreen, the panel's
 * hardware keys, the memory table and the alarm list. A timer calls tick() every kTickMs, which
 * advances the panel and redraws. Touches, key presses and register entry go to the panel and
 * redraw when something changed. redraw() renders the page into the screen widget, updates the
 * page label, and refreshes the memory table and alarm list, each of which skips its work when
 * nothing changed.
 */
#include "sim/ui/sim_window.h"

#include "editor/page_render.h"
#include "editor/structure_page.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "organs/panel_keys.h"
#include "sim/ui/entry_keypad.h"
#include "sim/ui/live_page.h"
#include "sim/ui/memory_panel.h"
#include "sim/ui/panel_screen.h"
#include "ui/ui_text.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace atelion::sim {
namespace {

constexpr int kKeyColumns = 2;
constexpr int kSidePanelWidth = 260;
// What the window manager adds around the window (title bar, borders), which the window cannot
// measure before it is shown.
constexpr QSize kFrameAllowance(16, 48);

// Local time of a time_t, used for alarm raise and clear times.
QString timeText(std::time_t t)
{
    return QDateTime::fromSecsSinceEpoch(t).toString("yyyy-MM-dd HH:mm:ss");
}

} // namespace

SimWindow::SimWindow(PanelSimulator &panel, PageStore &store, const DeviceNaming &naming,
                     const ImagePictures &pictures, double scale, QWidget *parent)
    : QWidget(parent), m_panel(panel), m_store(store), m_pictures(pictures),
      m_used(usedLocations(store, panel.macro(), panel.shape()))
{
    setObjectName("SimWindow");
    setWindowTitle(uiText("面板模拟器", "Panel simulator"));
    // Page 0 draws black at page 1's size, so page 1 sizes the screen when the panel starts on
    // page 0.
    const Size size = store.PageSize(std::max(1, panel.currentPage()));
    m_screen = new PanelScreen(QSize(size.width, size.height), scale, this);
    connect(m_screen, &PanelScreen::touched, this, &SimWindow::touch);

    auto *left = new QVBoxLayout;
    m_pageLabel = new QLabel(this);
    left->addWidget(m_pageLabel);
    left->addWidget(m_screen);
    m_notice = new QLabel(this);
    m_notice->setObjectName("SimNotice");
    m_notice->setWordWrap(true);
    left->addWidget(m_notice);
    left->addStretch();

    auto *side = new QVBoxLayout;
    auto *memoryBox = new QGroupBox(uiText("内存 (可编辑)", "Memory (editable)"), this);
    auto *memoryLayout = new QVBoxLayout(memoryBox);
    m_memory = new MemoryPanel(panel.memory(), naming, m_used, memoryBox);
    memoryLayout->addWidget(m_memory);
    auto *alarmBox = new QGroupBox(uiText("报警列表", "Alarm list"), this);
    auto *alarmLayout = new QVBoxLayout(alarmBox);
    m_alarms = new QListWidget(alarmBox);
    m_alarms->setObjectName("AlarmList");
    alarmLayout->addWidget(m_alarms);
    side->addWidget(memoryBox, 3);
    side->addWidget(alarmBox, 1);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(kSidePanelWidth);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(makeKeys());
    layout->addWidget(sideWidget);

    m_clock = new QTimer(this);
    m_clock->setInterval(kTickMs);
    connect(m_clock, &QTimer::timeout, this, &SimWindow::tick);
    m_clock->start();
    // Draws the first frame at once instead of waiting for the first tick.
    redraw();
}

void SimWindow::fitInto(const QRect &available)
{
    const QSize room = available.size() - kFrameAllowance;
    const QSize around = sizeHint() - m_screen->sizeHint();
    // The screen gets whatever room the rest of the window leaves. Available 1920x1080 gives room
    // 1904x1032. With a 1200x700 window around a 640x480 screen, that leaves 1344x812, and a
    // 320x240 panel fits 3.38 times, so the scale is 3.
    m_screen->setScale(fittingScale(m_screen->panelSize(), room - around));
    // sizeHint is read again after setScale changed the screen's size; a window that is still too
    // big is cut to the room.
    resize(sizeHint().boundedTo(room));
    move(available.topLeft());
}

QWidget *SimWindow::makeKeys()
{
    auto *box = new QGroupBox(uiText("面板按键", "Panel keys"), this);
    box->setObjectName("PanelKeys");
    auto *grid = new QGridLayout(box);
    // The number of key rows depends on Link 1's protocol setting, and the names depend on the
    // panel model and that count.
    const int rows = keyRowCount(get(m_store, settings::Link1Protocol));
    const std::vector<std::string> names = panelKeyNames(get(m_store, settings::PanelModel), rows);
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        auto *key = new QPushButton(QString::fromStdString(names[static_cast<std::size_t>(row)]), box);
        key->setObjectName(QString("PanelKey%1").arg(row));
        // NoFocus keeps a click on a panel key from taking the keyboard focus.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &QPushButton::pressed, this, [this, row] { showResult(m_panel.pressPanelKey(row, true)); });
        connect(key, &QPushButton::released, this, [this, row] { showResult(m_panel.pressPanelKey(row, false)); });
        // Two keys per grid row: key 5 sits at row 2, column 1.
        grid->addWidget(key, row / kKeyColumns, row % kKeyColumns);
    }
    return box;
}

std::optional<int> SimWindow::organAt(QPoint p) const
{
    const int page = m_panel.currentPage();
    if (page == 0) {
        return std::nullopt;
    }
    const Size size = m_store.PageSize(page);
    // Organ geometry is in the editor's canvas coordinates, which sit kCanvasOffset further in
    // than panel pixels.
    const QPoint editor = p + QPoint(TStructureP::kCanvasOffset, TStructureP::kCanvasOffset);
    // Scanning from the highest slot down returns the highest-numbered organ under the point when
    // several overlap.
    for (int slot = kSlotCount - 1; slot >= 0; --slot) {
        if (m_store.organType(page, slot) != 0
            && establishedGeometry(m_store, page, slot, size).contains(editor)) {
            return slot;
        }
    }
    return std::nullopt;
}

void SimWindow::touch(QPoint panelPoint, bool down)
{
    // A release only matters for a held bit switch, which is let go wherever the pointer is
    // released.
    if (!down) {
        if (m_heldSwitch) {
            m_panel.pressBitSwitch(*m_heldSwitch, false);
            m_heldSwitch.reset();
            redraw();
        }
        return;
    }
    const std::optional<int> slot = organAt(panelPoint);
    if (!slot) {
        return;
    }
    const int page = m_panel.currentPage();
    switch (m_store.organType(page, *slot)) {
    case organ::FunctionKey:
        showResult(m_panel.pressFunctionKey(*slot));
        break;
    case organ::BitSwitch:
        m_panel.pressBitSwitch(*slot, true);
        // Remembered so that the matching release lets go of this switch, not of whatever lies
        // under the release point.
        m_heldSwitch = *slot;
        break;
    case organ::Register:
        // Only registers with OrganOptionA set open the keypad.
        if (m_store.get(page, col::OrganOptionA, *slot) != 0) {
            enterRegister(*slot);
        }
        break;
    case organ::DynamicText:
        m_panel.pressDynamicText(*slot);
        break;
    default:
        break;
    }
    redraw();
}

void SimWindow::enterRegister(int slot)
{
    const RegisterOrgan organ = RegisterOrgan::fromSlot(m_store, m_panel.currentPage(), slot);
    const EntryLimits limits = entryLimits(organ, m_panel.memory());
    const auto shown = [&](double stored) {
        // Fixed-point registers show stored / 10^decimals with that many decimals, so a lower
        // limit of -1000 with 2 decimals reads -10.00; float ones show the stored value with no
        // decimals.
        return QString::number(organ.isFloat ? stored : stored / std::pow(10.0, organ.decimals), 'f',
                               organ.isFloat ? 0 : organ.decimals);
    };
    EntryKeypad keypad(shown(limits.lower) + " ~ " + shown(limits.upper),
                       [this, slot](const std::string &typed) { return m_panel.enterRegister(slot, typed); },
                       this);
    // Tests replace the modal exec through keypadHook; refusals come from panel.enterRegister, and
    // touch() redraws after this returns.
    if (keypadHook) {
        keypadHook(keypad);
    } else {
        keypad.exec();
    }
}

void SimWindow::showResult(const TouchResult &result)
{
    if (result.notice) {
        setNotice(uiText(*result.notice));
    }
    // A notice is left in place when the result has none.
    if (result.pageChanged || result.languageChanged || result.notice) {
        redraw();
    }
}

void SimWindow::setNotice(const QString &text)
{
    m_notice->setText(text);
}

QString SimWindow::notice() const
{
    return m_notice->text();
}

void SimWindow::tick()
{
    m_panel.tick();
    redraw();
}

void SimWindow::redraw()
{
    m_screen->show(renderLivePage(m_panel, m_store, m_pictures));
    const int page = m_panel.currentPage();
    // The label shows page attribute 1, then attribute 0.
    m_pageLabel->setText(uiText("画面 ", "Page ") + fromGbk(m_store.pageAttr(page, 1)) + "  "
                         + fromGbk(m_store.pageAttr(page, 0)));
    m_memory->refresh();
    refreshAlarms();
}

void SimWindow::refreshAlarms()
{
    const AlarmList &alarms = m_panel.alarms();
    // The list is rebuilt only when the number of entries or of active alarms has changed; the
    // initial sentinels force the first build.
    if (alarms.entries().size() == m_shownAlarms && alarms.activeCount() == m_shownActive) {
        return;
    }
    m_shownAlarms = alarms.entries().size();
    m_shownActive = alarms.activeCount();
    m_alarms->clear();
    // Newest entries come first, by walking the list backwards.
    for (auto it = alarms.entries().rbegin(); it != alarms.entries().rend(); ++it) {
        const AlarmSource &source = alarms.sources()[static_cast<std::size_t>(it->index)];
        // A list of the window: in the window's language, whatever the panel shows.
        const std::string &text = uiLanguage() == Language::English ? source.textGbk2 : source.textGbk;
        // A cleared time of 0 marks an alarm that is still raised.
        const QString state = it->cleared == 0 ? uiText("发生", "raised")
                                               : uiText("恢复 ", "cleared ") + timeText(it->cleared);
        m_alarms->addItem(timeText(it->raised) + "  " + fromGbk(text) + "  (" + state + ")");
    }
}

} // namespace atelion::sim
