#pragma once

#include "model/page_store.h"
#include "params/device_lists.h"

#include "ui/edit_dialog.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// The working parameters of the project (panel, both links, page exchange, fast read/write,
// analogue I/O, defaults, CAN) and the program's current protocol knowledge: the device lists
// that the organ dialogs, the key dialog and the compiler work from.
namespace atelion {

class ColorSwatch;

// The serial line controls that both links have.
struct LinkLineControls
{
    QComboBox *baud = nullptr;
    QLineEdit *timeout = nullptr;
    QLineEdit *id = nullptr;
    QComboBox *parity = nullptr;
    QComboBox *dataBits = nullptr;
    QComboBox *stopBits = nullptr;
};

class TSystemSetFor : public EditDialog
{
    Q_OBJECT
public:
    // `lists` are the program's current device lists, kept by the owner; the dialog refills
    // them when it stores a protocol choice.
    explicit TSystemSetFor(DeviceLists &lists, QWidget *parent = nullptr,
                           std::filesystem::path protocolDb = protocolDbPath());

    // Fills the protocol list and every control from the settings, then applies the enabling
    // rules. Throws DbError when the protocol database cannot be read.
    void load(const PageStore &settings);
    // Refuses the same port for both links.
    std::optional<Refusal> validate() const override;
    // Stores every control in the order of the working parameters, with ProInitialize in the
    // middle. Call after validate(); throws DbError when the device lists cannot be read.
    void store(PageStore &settings);

    // Reloads the device lists for the settings (after a project was opened and when storing)
    // and holds the stored registers to the new limits. Throws DbError; the lists stay as they
    // were.
    void ProInitialize(PageStore &settings);

    const DeviceLists &deviceLists() const { return m_lists; }

signals:
    // "应用(&A)": store without closing; the owner validates and stores in one scope.
    void applyRequested();

private:
    void buildCommunicationTab(QTabWidget *tabs);
    void buildOtherTab(QTabWidget *tabs);
    void buildCanTab(QTabWidget *tabs);
    static LinkLineControls addLineRows(QGridLayout *grid, int link);
    void connectRules();

    // Fills the protocol list from the database and returns the names.
    std::vector<std::string> LoadDeviceSort();
    void applyDeviceLabelsAndLimits(const PageStore &settings);
    void applyAllRules();
    // Selects the default kind (the fast-read device), also one the protocol does not offer.
    void selectDefaultKind(int kind);
    void updateFastReadLabel();
    void updateFastAreaBounds();
    void updateLink1PortRule();
    void updateAnalogHints();
    void updateCanGroups();
    void updateInteractionRules();
    QString wordDeviceName() const;

    void storeBeforeProInitialize(PageStore &settings);
    void storeAfterProInitialize(PageStore &settings);

    std::filesystem::path m_protocolDb;
    DeviceLists &m_lists;
    long m_registerMax = 0; // highest number of word device 0 of Link 1

    // Communication tab
    QComboBox *m_model = nullptr;
    QCheckBox *m_clockMacro = nullptr;
    QCheckBox *m_link1FailAlarm = nullptr;
    QComboBox *m_link1Port = nullptr;
    QComboBox *m_protocol = nullptr;
    LinkLineControls m_line1;
    QComboBox *m_defaultKind = nullptr;
    QLabel *m_fastReadLabel = nullptr;
    QSpinBox *m_fastReadStart = nullptr;
    QSpinBox *m_fastReadLength = nullptr;
    QComboBox *m_link2Port = nullptr;
    LinkLineControls m_line2;
    // Other tab
    ColorSwatch *m_focusColour = nullptr;
    QComboBox *m_adInput = nullptr;
    QLabel *m_adLabel = nullptr;
    QSpinBox *m_adRegister = nullptr;
    QComboBox *m_daOutput = nullptr;
    QLabel *m_daLabel = nullptr;
    QSpinBox *m_daRegister = nullptr;
    QCheckBox *m_keyExtension = nullptr;
    QCheckBox *m_ledExtension = nullptr;
    QCheckBox *m_digitKeysRemoved = nullptr;
    QComboBox *m_idMode = nullptr;
    QComboBox *m_registersPerId = nullptr;
    QLineEdit *m_password = nullptr;
    QSpinBox *m_initialPage = nullptr;
    QSpinBox *m_screenSaver = nullptr;
    QComboBox *m_startLanguage = nullptr;
    ColorSwatch *m_pageBackground = nullptr;
    QComboBox *m_textFont = nullptr;
    ColorSwatch *m_textBackground = nullptr;
    ColorSwatch *m_textForeground = nullptr;
    QCheckBox *m_pageFromPlc = nullptr;
    QLabel *m_pageRequestLabel = nullptr;
    QSpinBox *m_pageRequest = nullptr;
    QCheckBox *m_pageToPlc = nullptr;
    QLabel *m_currentPageLabel = nullptr;
    QSpinBox *m_currentPage = nullptr;
    QCheckBox *m_fastWrite = nullptr;
    QLabel *m_fastWriteStartLabel = nullptr;
    QSpinBox *m_fastWriteStart = nullptr;
    QLabel *m_fastWriteLengthLabel = nullptr;
    QSpinBox *m_fastWriteLength = nullptr;
    // CAN tab
    QComboBox *m_canFunction = nullptr;
    QComboBox *m_canBaud = nullptr;
    QComboBox *m_canFormat = nullptr;
    QComboBox *m_canType = nullptr;
    QGroupBox *m_canOpenGroup = nullptr;
    QSpinBox *m_canNodeId = nullptr;
    QComboBox *m_canNodeStart = nullptr;
    QSpinBox *m_canTpdo = nullptr;
    QGroupBox *m_shareGroup = nullptr;
    QSpinBox *m_shareOwnId = nullptr;
    QSpinBox *m_shareCode3 = nullptr;
    QSpinBox *m_shareCode4 = nullptr;
    QSpinBox *m_shareCode5 = nullptr;
    QGroupBox *m_slaveGroup = nullptr;
    QSpinBox *m_slaveOwnId = nullptr;
    QSpinBox *m_slaveCode6 = nullptr;

    QTabWidget *m_tabs = nullptr;
};

} // namespace atelion
