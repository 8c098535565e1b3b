#include "app/parameter_commands.h"

#include "app/main_window.h"
#include "model/record_db.h"
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/com_port_dialog.h"
#include "params/ui/key_led_dialog.h"
#include "params/ui/system_set_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"

#include <QAction>

namespace atelion {

ParameterCommands::ParameterCommands(TMainFrm &frame)
    : m_frame(frame), m_systemSet(new TSystemSetFor(&frame)),
      m_keyLed(new TForKeyLed(m_systemSet->deviceLists(), &frame)),
      m_alarmSet(new TAlarmSetFrm(m_systemSet->deviceLists(), &frame)),
      m_comPort(new TsetCOMpro(&frame))
{
    frame.bind("WorkParamItem", [this] { WorkParameters(); });
    frame.bind("KeyboardItem", [this] { KeyLedSettings(); });
    frame.bind("AlarmItem", [this] { AlarmSettings(); });
    frame.bind("PortSetItem", [this] { DownloadPortSettings(); });
    QObject::connect(m_systemSet, &TSystemSetFor::applyRequested, &frame, [this] {
        if (m_systemSet->confirm()) {
            storeWorkParameters();
        }
    });
}

ParameterCommands::~ParameterCommands() = default;

bool ParameterCommands::WorkParameters()
{
    try {
        m_systemSet->load(m_frame.store());
    } catch (const DbError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
        return false;
    }
    return runDialog(*m_systemSet) == QDialog::Accepted && storeWorkParameters();
}

bool ParameterCommands::storeWorkParameters()
{
    SettingsEdit edit = m_frame.project().editSettings();
    try {
        m_systemSet->store(edit.store());
    } catch (const DbError &e) {
        // Dropping the scope puts back every value stored before the failure.
        showMessage(&m_frame, QString::fromStdString(e.what()));
        return false;
    }
    edit.commit();
    showLinkStatus();
    return true;
}

void ParameterCommands::KeyLedSettings()
{
    m_keyLed->load(m_frame.store());
    if (runDialog(*m_keyLed) == QDialog::Accepted) {
        SettingsEdit edit = m_frame.project().editSettings();
        m_keyLed->store(edit.store());
        edit.commit();
    }
}

void ParameterCommands::AlarmSettings()
{
    m_alarmSet->load(m_frame.store());
    if (runDialog(*m_alarmSet) == QDialog::Accepted) {
        SettingsEdit edit = m_frame.project().editSettings();
        m_alarmSet->store(edit.store());
        edit.commit();
    }
}

void ParameterCommands::DownloadPortSettings()
{
    m_comPort->load(m_frame.config().comPort);
    if (runDialog(*m_comPort) == QDialog::Accepted) {
        m_comPort->store(m_frame.config().comPort);
        m_frame.setStatusText(2, TsetCOMpro::statusText(m_frame.config().comPort));
    }
}

void ParameterCommands::reloadDeviceLists()
{
    SettingsEdit edit = m_frame.project().editSettings();
    try {
        m_systemSet->ProInitialize(edit.store());
    } catch (const DbError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
        return;
    }
    // Registers held to the protocol's limits are a change of the project; a project whose
    // values were within them stays unmodified.
    if (edit.changed()) {
        edit.commit();
    }
    showLinkStatus();
}

void ParameterCommands::showLinkStatus()
{
    m_frame.setStatusText(1, m_systemSet->modelStatus(m_frame.store()));
    m_frame.setStatusText(2, m_systemSet->linkStatus(m_frame.store()));
}

} // namespace atelion
