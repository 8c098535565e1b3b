#pragma once

#include "model/page_store.h"
#include "sim/core/device_naming.h"
#include "sim/core/panel_simulator.h"
#include "sim/core/used_locations.h"
#include "sim/ui/live_page.h"

#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// The simulator's window: the panel's screen at an integer scale, its keys beside it, the
// memory the image uses and the alarm list. The panel's clock runs every 100 ms.
namespace atelion::sim {

class MemoryPanel;
class PanelScreen;

class SimWindow : public QWidget
{
    Q_OBJECT
public:
    SimWindow(PanelSimulator &panel, PageStore &store, const DeviceNaming &naming,
              const ImagePictures &pictures, double scale, QWidget *parent = nullptr);

    // Scales the panel so that the whole window fits in `available` (a screen's free area) and
    // places it there.
    void fitInto(const QRect &available);

    // The organ under a panel point on the page on show (the topmost), or nothing.
    std::optional<int> organAt(QPoint panelPoint) const;
    void touch(QPoint panelPoint, bool down);
    void tick();
    void redraw();
    void setNotice(const QString &text);
    QString notice() const;
    PanelScreen *screen() const { return m_screen; }
    MemoryPanel *memoryPanel() const { return m_memory; }
    QListWidget *alarmList() const { return m_alarms; }
    // Runs the keypad of a register organ; tests answer it through this hook.
    std::function<void(class EntryKeypad &)> keypadHook;

private:
    QWidget *makeKeys();
    void enterRegister(int slot);
    void showResult(const TouchResult &result);
    void refreshAlarms();

    PanelSimulator &m_panel;
    PageStore &m_store;
    const ImagePictures &m_pictures;
    UsedLocations m_used;
    PanelScreen *m_screen = nullptr;
    MemoryPanel *m_memory = nullptr;
    QListWidget *m_alarms = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_pageLabel = nullptr;
    QTimer *m_clock = nullptr;
    std::optional<int> m_heldSwitch;
    std::size_t m_shownAlarms = ~std::size_t{0};
    int m_shownActive = -1;
};

} // namespace atelion::sim
