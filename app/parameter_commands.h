#pragma once

// The main window's side of the working parameters: the dialogs live as long as the window,
// the working-parameters dialog holds the program's current device lists, and every store
// goes through one settings scope of the project editor.
namespace atelion {

class TAlarmSetFrm;
class TForKeyLed;
class TMainFrm;
class TSystemSetFor;
class TsetCOMpro;

class ParameterCommands
{
public:
    explicit ParameterCommands(TMainFrm &frame);
    ~ParameterCommands();
    ParameterCommands(const ParameterCommands &) = delete;
    ParameterCommands &operator=(const ParameterCommands &) = delete;

    // True when the dialog was confirmed.
    bool WorkParameters();
    void KeyLedSettings();
    void AlarmSettings();
    void DownloadPortSettings();
    // The device lists for the current settings (after New and Open); a database error is
    // shown and leaves the lists as they were.
    void reloadDeviceLists();

    TSystemSetFor *systemSetDialog() const { return m_systemSet; }
    TForKeyLed *keyLedDialog() const { return m_keyLed; }
    TAlarmSetFrm *alarmDialog() const { return m_alarmSet; }
    TsetCOMpro *comPortDialog() const { return m_comPort; }

private:
    bool storeWorkParameters();
    void showLinkStatus();

    TMainFrm &m_frame;
    TSystemSetFor *m_systemSet = nullptr;
    TForKeyLed *m_keyLed = nullptr;
    TAlarmSetFrm *m_alarmSet = nullptr;
    TsetCOMpro *m_comPort = nullptr;
};

} // namespace atelion
