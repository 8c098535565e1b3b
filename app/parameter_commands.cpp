/*
 * Binds the four parameter menu items of the main window to commands that open their dialogs. Each
 * dialog is made on its first request and then kept in a member pointer. The settings dialogs load
 * from the frame's store, run modally, and on acceptance write through one settings scope of the
 * project, which is committed only after the writes succeed. After work parameters are stored or
 * the device lists are reloaded, status panels 1 and 2 and the page key names are refreshed. The
 * port dialog writes the program configuration instead and notes that panel 2 now shows the port,
 * so a language switch recomposes only the link summary.
 */
#include "app/parameter_commands.h"

#include "app/language_applier.h"
#include "app/main_window.h"
#include "app/page_commands.h"
#include "app/view_commands.h"
#include "model/record_db.h"
#include "params/register_limits.h"
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/com_port_dialog.h"
#include "params/ui/key_led_dialog.h"
#include "params/ui/parameter_lists.h"
#include "params/ui/system_set_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"

#include <QAction>

namespace atelion {

ParameterCommands::ParameterCommands(TMainFrm &frame) : m_frame(frame)
{
    frame.bind("WorkParamItem", [this] { WorkParameters(); });
    frame.bind("KeyboardItem", [this] { KeyLedSettings(); });
    frame.bind("AlarmItem", [this] { AlarmSettings(); });
    frame.bind("PortSetItem", [this] { DownloadPortSettings(); });
    for (const char *window : {"SystemSetFor", "ForKeyLed", "AlarmSetFrm", "setCOMpro"}) {
        deferWindow(QString::fromLatin1(window));
    }
}

ParameterCommands::~ParameterCommands() = default;

template <typename Dialog> Dialog *ParameterCommands::made(Dialog *dialog)
{
    // Runs after construction and before any caller can show the dialog; the pointer passes
    // through unchanged so each accessor can assign it in one expression.
    m_frame.view().translateNewWindow();
    return dialog;
}

TSystemSetFor *ParameterCommands::systemSetDialog()
{
    if (!m_systemSet) {
        m_systemSet = made(new TSystemSetFor(m_lists, &m_frame));
        // An apply request from the dialog stores only once its confirm() returns true; the frame
        // is the context object, so the connection lives as long as the frame.
        QObject::connect(m_systemSet, &TSystemSetFor::applyRequested, &m_frame, [this] {
            if (m_systemSet->confirm()) {
                storeWorkParameters();
            }
        });
    }
    return m_systemSet;
}

TForKeyLed *ParameterCommands::keyLedDialog()
{
    if (!m_keyLed) {
        m_keyLed = made(new TForKeyLed(m_lists, &m_frame));
    }
    return m_keyLed;
}

TAlarmSetFrm *ParameterCommands::alarmDialog()
{
    if (!m_alarmSet) {
        m_alarmSet = made(new TAlarmSetFrm(m_lists, &m_frame));
    }
    return m_alarmSet;
}

TsetCOMpro *ParameterCommands::comPortDialog()
{
    if (!m_comPort) {
        m_comPort = made(new TsetCOMpro(&m_frame));
    }
    return m_comPort;
}

bool ParameterCommands::WorkParameters()
{
    TSystemSetFor *dialog = systemSetDialog();
    try {
        // A failed load returns before the dialog is shown, so the user never edits values that
        // could not be read.
        dialog->load(m_frame.store());
    } catch (const DbError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
        return false;
    }
    // The && short-circuits: a cancelled dialog stores nothing and yields false, and an accepted
    // one yields what the store reports, so a store failure also gives false.
    return runDialog(*dialog) == QDialog::Accepted && storeWorkParameters();
}

bool ParameterCommands::storeWorkParameters()
{
    // The scope is opened before any value is written so that all of the dialog's values land in
    // one edit.
    SettingsEdit edit = m_frame.project().editSettings();
    try {
        systemSetDialog()->store(edit.store());
    } catch (const DbError &e) {
        // Dropping the scope puts back every value stored before the failure.
        showMessage(&m_frame, QString::fromStdString(e.what()));
        return false;
    }
    // Commit, status texts and key names come only after every value was stored, and they read the
    // committed settings.
    edit.commit();
    showLinkStatus();
    m_frame.pages().refreshKeyNames(); // ProInitialize: the page keys follow model and protocol
    return true;
}

template <typename Dialog> void ParameterCommands::editSettings(Dialog &dialog)
{
    dialog.load(m_frame.store());
    if (runDialog(dialog) == QDialog::Accepted) {
        SettingsEdit edit = m_frame.project().editSettings();
        dialog.store(edit.store());
        edit.commit();
    }
}

void ParameterCommands::KeyLedSettings()
{
    editSettings(*keyLedDialog());
}

void ParameterCommands::AlarmSettings()
{
    editSettings(*alarmDialog());
}

void ParameterCommands::DownloadPortSettings()
{
    TsetCOMpro *dialog = comPortDialog();
    // The port lives in the program configuration, not the project, so no settings scope or commit
    // is involved.
    dialog->load(m_frame.config().comPort);
    if (runDialog(*dialog) == QDialog::Accepted) {
        dialog->store(m_frame.config().comPort);
        m_frame.setStatusText(2, TsetCOMpro::statusText(m_frame.config().comPort));
        // From now on retranslateStatus leaves panel 2 alone until showLinkStatus runs again.
        m_linkPanel = LinkPanel::Port;
    }
}

void ParameterCommands::reloadDeviceLists()
{
    SettingsEdit edit = m_frame.project().editSettings();
    try {
        // Both branches write through edit.store(), so any value changed while the lists are
        // rebuilt is seen by edit.changed() below.
        if (m_systemSet) {
            m_systemSet->ProInitialize(edit.store()); // its lists and limits follow
        } else {
            m_lists = atelion::reloadDeviceLists(edit.store());
        }
    } catch (const DbError &e) {
        showMessage(&m_frame, QString::fromStdString(e.what()));
        // The scope is dropped uncommitted and the status texts stay as they were.
        return;
    }
    // Registers held to the protocol's limits are a change of the project; a project whose
    // values were within them stays unmodified.
    if (edit.changed()) {
        edit.commit();
    }
    showLinkStatus();
    m_frame.pages().refreshKeyNames(); // ProInitialize: the page keys follow model and protocol
}

void ParameterCommands::showLinkStatus()
{
    m_frame.setStatusText(1, parameter_lists::modelStatus(m_frame.store()));
    m_frame.setStatusText(2, parameter_lists::linkStatus(m_frame.store(), m_lists));
    m_linkPanel = LinkPanel::Link;
}

void ParameterCommands::retranslateStatus()
{
    // Only a composed link summary is rebuilt; the port text or an empty panel is left as it is.
    if (m_linkPanel == LinkPanel::Link) {
        showLinkStatus();
    }
}

} // namespace atelion
