#pragma once

#include "params/device_lists.h"

// The main window's side of the working parameters: the program's current device lists, the
// dialogs (made on first use, then kept as long as the window), and every store through one
// settings scope of the project editor.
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
    // After a language switch: the link summary of status panel 2 (a composed text) again,
    // unless the download port was shown there last.
    void retranslateStatus();

    const DeviceLists &deviceLists() const { return m_lists; }
    TSystemSetFor *systemSetDialog();
    TForKeyLed *keyLedDialog();
    TAlarmSetFrm *alarmDialog();
    TsetCOMpro *comPortDialog();

private:
    // Every dialog made after the start speaks the interface language too.
    template <typename Dialog> Dialog *made(Dialog *dialog);
    // Load, show, and on OK store in one settings scope.
    template <typename Dialog> void editSettings(Dialog &dialog);
    bool storeWorkParameters();
    void showLinkStatus();

    TMainFrm &m_frame;
    DeviceLists m_lists;
    TSystemSetFor *m_systemSet = nullptr;
    TForKeyLed *m_keyLed = nullptr;
    TAlarmSetFrm *m_alarmSet = nullptr;
    TsetCOMpro *m_comPort = nullptr;
    // What status panel 2 shows: nothing yet, the link summary or the download port.
    enum class LinkPanel { Empty, Link, Port } m_linkPanel = LinkPanel::Empty;
};

} // namespace atelion
