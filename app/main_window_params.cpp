// The main window's side of the working parameters: the dialogs live as long as the window, and
// the working-parameters dialog holds the program's current device lists.
#include "app/main_window.h"

#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "model/record_db.h"
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/com_port_dialog.h"
#include "params/ui/key_led_dialog.h"
#include "params/ui/system_set_dialog.h"

#include <QAction>

namespace atelion {

// The dialogs are built once with the window as their parent. The key LED and alarm dialogs share
// the system dialog's device lists, so m_systemSet has to be built first.
void TMainFrm::createParameterDialogs()
{
    m_systemSet = new TSystemSetFor(*m_store, this);
    m_keyLed = new TForKeyLed(*m_store, m_systemSet->deviceLists(), this);
    m_alarmSet = new TAlarmSetFrm(*m_store, m_systemSet->deviceLists(), this);
    m_comPort = new TsetCOMpro(this);
    connect(m_systemSet, &TSystemSetFor::settingsStored, this, &TMainFrm::settingsChanged);
    connect(m_keyLed, &TForKeyLed::settingsStored, this, &TMainFrm::settingsChanged);
    connect(m_alarmSet, &TAlarmSetFrm::settingsStored, this, &TMainFrm::settingsChanged);
    // Removes every existing triggered connection of the action before connecting the command, so
    // each item runs this one handler.
    const auto rewire = [this](const char *name, std::function<void()> command) {
        QAction *a = action(name);
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, std::move(command));
    };
    rewire("WorkParamItem", [this] { WorkParameters(); });
    rewire("KeyboardItem", [this] { KeyLedSettings(); });
    rewire("AlarmItem", [this] { AlarmSettings(); });
    rewire("PortSetItem", [this] { DownloadPortSettings(); });
}

// Runs after any of the three dialogs stores. It enables saving and refreshes status fields 1 and
// 2 from the system dialog.
void TMainFrm::settingsChanged()
{
    action("FileSaveItem")->setEnabled(true);
    setStatusText(1, m_systemSet->modelStatus());
    setStatusText(2, m_systemSet->linkStatus());
}

// If the load throws, the error is shown and false is returned without opening the dialog. true
// means the dialog was accepted.
bool TMainFrm::WorkParameters()
{
    try {
        m_systemSet->load();
    } catch (const DbError &e) {
        showMessage(this, QString::fromStdString(e.what()));
        return false;
    }
    return runDialog(*m_systemSet) == QDialog::Accepted;
}

void TMainFrm::KeyLedSettings()
{
    m_keyLed->load();
    runDialog(*m_keyLed);
}

void TMainFrm::AlarmSettings()
{
    m_alarmSet->load();
    runDialog(*m_alarmSet);
}

// The port settings are copied back into the config only when the dialog is accepted.
void TMainFrm::DownloadPortSettings()
{
    m_comPort->load(m_config.comPort);
    if (runDialog(*m_comPort) == QDialog::Accepted) {
        m_config.comPort = m_comPort->store();
        setStatusText(2, TsetCOMpro::statusText(m_config.comPort));
    }
}

// ProInitialize rebuilds the device lists that the key LED and alarm dialogs share. The status
// fields change only when it succeeds.
void TMainFrm::reloadDeviceLists()
{
    try {
        m_systemSet->ProInitialize();
        setStatusText(1, m_systemSet->modelStatus());
        setStatusText(2, m_systemSet->linkStatus());
    } catch (const DbError &e) {
        showMessage(this, QString::fromStdString(e.what()));
    }
}

} // namespace atelion
