/*
 * The working-parameters dialog, with communication, other and CAN tabs over one PageStore. The
 * DeviceLists it edits are shared with the caller by reference. load reads the protocol names from
 * the database, fills the plain controls, then the device-dependent lists and bounds, and finally
 * the enable rules. store works in order: the settings ProInitialize reads, then ProInitialize,
 * which reloads the lists and clamps the registers, then the settings that depend on the new
 * lists, then a second clamp with the new fast-area lengths. The update slots keep labels, bounds
 * and enabled states in step with the controls.
 */
#include "params/ui/system_set_dialog.h"

#include "model/settings_record.h"
#include "params/register_limits.h"
#include "params/ui/parameter_lists.h"
#include "params/ui/text_field_checks.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;
namespace s = settings;

namespace {

// Upper cap for every register spin, whatever the protocol's maximum.
constexpr long kMaxRegisterSpin = 65535; // register numbers are 16-bit words

// Narrows a stored setting to int for the combo and spin calls.
template <typename T> int value(const PageStore &store, Setting<T> setting)
{
    return static_cast<int>(get(store, setting));
}

// An index outside the list shows as an extra entry with this text instead of leaving the combo
// blank.
void setIndex(QComboBox *list, int index)
{
    selectIndex(list, index, uiText("不在列表中", "not in the list"));
}

// A stored index the list does not offer (such as the default kind 8 of a protocol with fewer
// word devices) shows as the list's extra entry and is stored again unchanged; a list without a
// selection keeps the stored value too.
template <typename T> void storeIndex(PageStore &store, Setting<T> setting, const QComboBox *list)
{
    // A negative index from selectedIndex leaves the setting as stored.
    if (const int index = selectedIndex(list); index >= 0) {
        set(store, setting, static_cast<T>(index));
    }
}

template <typename T> void storeValue(PageStore &store, Setting<T> setting, int v)
{
    set(store, setting, static_cast<T>(v));
}

struct LinkLineSettings
{
    // The settings of one link line, so loadLine and storeLine serve Link 1 and Link 2 alike.
    settings::D id, baud, timeout;
    settings::W parity, dataBits, stopBits;
};
constexpr LinkLineSettings kLine1{s::Link1Id,     s::Link1Baud,     s::Link1Timeout,
                                  s::Link1Parity, s::Link1DataBits, s::Link1StopBits};
constexpr LinkLineSettings kLine2{s::Link2Id,     s::Link2Baud,     s::Link2Timeout,
                                  s::Link2Parity, s::Link2DataBits, s::Link2StopBits};

void loadLine(const PageStore &store, const LinkLineControls &c, const LinkLineSettings &e)
{
    setIndex(c.baud, value(store, e.baud));
    // Timeout and id are edited as plain text and checked when editing finishes.
    c.timeout->setText(QString::number(get(store, e.timeout)));
    c.id->setText(QString::number(get(store, e.id)));
    setIndex(c.parity, value(store, e.parity));
    setIndex(c.dataBits, value(store, e.dataBits));
    setIndex(c.stopBits, value(store, e.stopBits));
}

void storeLine(PageStore &store, const LinkLineControls &c, const LinkLineSettings &e)
{
    // QString::toInt gives 0 for text that is not a number, and 0 is stored.
    storeValue(store, e.id, c.id->text().toInt());
    storeIndex(store, e.baud, c.baud);
    storeValue(store, e.timeout, c.timeout->text().toInt());
    storeIndex(store, e.parity, c.parity);
    storeIndex(store, e.dataBits, c.dataBits);
    storeIndex(store, e.stopBits, c.stopBits);
}

} // namespace

TSystemSetFor::TSystemSetFor(DeviceLists &lists, QWidget *parent, std::filesystem::path protocolDb)
    : EditDialog(parent), m_protocolDb(std::move(protocolDb)), m_lists(lists)
{
    setObjectName("SystemSetFor");
    setWindowTitle(u8("设定工作参数"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName("PageControl1");
    // The tabs create every control that connectRules and load use, so they are built first.
    buildCommunicationTab(m_tabs);
    buildOtherTab(m_tabs);
    buildCanTab(m_tabs);
    layout->addWidget(m_tabs);

    auto *ok = button("OkButton", u8("确认(&Y)"));
    auto *apply = button("ApplyButton", u8("应用(&A)"));
    auto *cancel = button("CancelButton", u8("取消(&N)"));
    addButtonRow(layout, {}, {ok, apply, cancel});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(apply, &QPushButton::clicked, this, &TSystemSetFor::applyRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connectRules();
}

void TSystemSetFor::connectRules()
{
    connect(m_defaultKind, &QComboBox::currentIndexChanged, this,
            [this] { updateFastReadLabel(); });
    connect(m_link1Port, &QComboBox::currentIndexChanged, this, [this] { updateLink1PortRule(); });
    connect(m_idMode, &QComboBox::currentIndexChanged, this, [this] { updateLink1PortRule(); });
    for (QComboBox *c : {m_adInput, m_daOutput}) {
        connect(c, &QComboBox::currentIndexChanged, this, [this] { updateAnalogHints(); });
    }
    for (QSpinBox *sp : {m_adRegister, m_daRegister}) {
        connect(sp, &QSpinBox::valueChanged, this, [this] { updateAnalogHints(); });
    }
    for (QSpinBox *length : {m_fastReadLength, m_fastWriteLength}) {
        connect(length, &QSpinBox::valueChanged, this, [this] { updateFastAreaBounds(); });
    }
    connect(m_canFunction, &QComboBox::currentIndexChanged, this, [this] { updateCanGroups(); });
    for (QCheckBox *c : {m_pageFromPlc, m_pageToPlc}) {
        connect(c, &QCheckBox::toggled, this, [this] { updateInteractionRules(); });
    }
    // Switching fast write off zeroes its length; that change also widens the start bound through
    // updateFastAreaBounds.
    connect(m_fastWrite, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_fastWriteLength->setValue(0);
        }
        updateInteractionRules();
    });
    for (QLineEdit *e : {m_line1.id, m_line2.id}) {
        // Each id or timeout field is checked once the user leaves it, not on every keystroke.
        connect(e, &QLineEdit::editingFinished, this,
                [this, e] { checkControllerIdField(this, e); });
    }
    for (QLineEdit *e : {m_line1.timeout, m_line2.timeout}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkTimeoutField(this, e); });
    }
}

std::vector<std::string> TSystemSetFor::LoadDeviceSort()
{
    // The qualified name calls the free function with the same name, not this member.
    auto names = atelion::LoadDeviceSort(m_protocolDb);
    // Clearing drops the selection, so callers select the protocol again afterwards.
    m_protocol->clear();
    for (const std::string &name : names) {
        m_protocol->addItem(fromGbk(name));
    }
    return names;
}

void TSystemSetFor::load(const PageStore &st)
{
    auto protocolNames = LoadDeviceSort();
    // The shared lists are filled here only while empty, with one link list per stored protocol.
    if (m_lists.protocolNames.empty()) {
        // First show without a project-wide ProInitialize yet: the lists of the settings.
        m_lists.protocolNames = std::move(protocolNames);
        m_lists.link1 = loadLinkDevices(m_protocolDb, get(st, s::Link1Protocol));
        m_lists.link2 = loadLinkDevices(m_protocolDb, get(st, s::Link2Protocol));
        m_lists.LinkUseCount = {"Link 1", "Link 2"};
    }
    // As in the status bar, only the low six bits select the model.
    setIndex(m_model, value(st, s::PanelModel) & 0x3F);
    m_clockMacro->setChecked(get(st, s::ClockMacroOn) != 0);
    m_link1FailAlarm->setChecked(get(st, s::Link1FailAlarm) != 0);
    setIndex(m_link1Port, value(st, s::Link1Port));
    setIndex(m_protocol, value(st, s::Link1Protocol));
    loadLine(st, m_line1, kLine1);
    setIndex(m_link2Port, value(st, s::Link2Port));
    loadLine(st, m_line2, kLine2);

    m_focusColour->setColour(get(st, s::FocusColour));
    setIndex(m_adInput, value(st, s::AnalogInKind));
    setIndex(m_daOutput, value(st, s::AnalogOutKind));
    m_keyExtension->setChecked(get(st, s::KeyExtension) != 0);
    m_ledExtension->setChecked(get(st, s::LedExtension) != 0);
    m_digitKeysRemoved->setChecked(get(st, s::DigitKeysRemoved) != 0);
    setIndex(m_idMode, value(st, s::IdMode));
    setIndex(m_registersPerId, value(st, s::RegistersPerId));
    m_password->setText(fromGbk(st.text(0, col::OrganText1, s::PasswordText)));
    m_initialPage->setValue(value(st, s::InitialPage));
    m_screenSaver->setValue(value(st, s::ScreenSaver));
    setIndex(m_startLanguage, value(st, s::PanelLanguage));
    m_pageBackground->setColour(get(st, s::PageBackground));
    setIndex(m_textFont, value(st, s::TextFont));
    m_textBackground->setColour(get(st, s::TextBackground));
    m_textForeground->setColour(get(st, s::TextForeground));
    m_pageFromPlc->setChecked(get(st, s::PageFromPlc) != 0);
    m_pageToPlc->setChecked(get(st, s::PageToPlc) != 0);
    m_fastWrite->setChecked(get(st, s::FastWriteOn) != 0);

    setIndex(m_canFunction, value(st, s::CanFunction));
    setIndex(m_canBaud, value(st, s::CanBaud));
    setIndex(m_canFormat, value(st, s::CanFrameFormat));
    setIndex(m_canType, value(st, s::CanFrameType));
    m_canNodeId->setValue(value(st, s::CanNodeId));
    setIndex(m_canNodeStart, value(st, s::CanNodeStart));
    m_canTpdo->setValue(value(st, s::CanTpdoInhibit));
    m_shareOwnId->setValue(value(st, s::ShareOwnId));
    m_shareCode3->setValue(value(st, s::ShareCode3));
    m_shareCode4->setValue(value(st, s::ShareCode4));
    m_shareCode5->setValue(value(st, s::ShareCode5));
    m_slaveOwnId->setValue(value(st, s::SlaveOwnId));
    m_slaveCode6->setValue(value(st, s::SlaveCode6));

    // The device-dependent controls last: their lists and bounds come from the device lists.
    applyDeviceLabelsAndLimits(st);
    selectDefaultKind(value(st, s::FastReadDevice));
    // Each length is set before its start so that the start's bound already reflects the length.
    m_fastReadLength->setValue(value(st, s::FastReadLength));
    m_fastReadStart->setValue(value(st, s::FastReadStart));
    m_pageRequest->setValue(value(st, s::PageRequestRegister));
    m_currentPage->setValue(value(st, s::CurrentPageRegister));
    m_adRegister->setValue(value(st, s::AnalogInRegister));
    m_daRegister->setValue(value(st, s::AnalogOutRegister));
    m_fastWriteLength->setValue(value(st, s::FastWriteLength));
    m_fastWriteStart->setValue(value(st, s::FastWriteStart));
    // Applied explicitly because a value equal to the control's old one emits no signal, which
    // would leave the rules unapplied.
    applyAllRules();
    // Resized only while hidden, so an open dialog does not jump in size.
    if (!isVisible()) {
        adjustSize(); // the protocol names decide the width
    }
}

std::optional<Refusal> TSystemSetFor::validate() const
{
    // Equal port indices are refused, including both unselected; the refusal points at the Link 2
    // port.
    if (selectedIndex(m_link1Port) == selectedIndex(m_link2Port)) {
        return Refusal{uiText("不正确的通讯端口设定 ！\rLink1 与 Link2 设置通信端口相同 ！",
                              "Error communication port setting!\rLink1 And Link2 Same "
                              "communication port setting!"),
                       m_link2Port};
    }
    return std::nullopt;
}

void TSystemSetFor::store(PageStore &settings)
{
    // Link1Protocol and the settings ProInitialize reads must be in the store before it runs.
    storeBeforeProInitialize(settings);
    ProInitialize(settings);
    storeAfterProInitialize(settings);
    // ProInitialize held the starts to the lengths stored before; the new lengths count.
    clampToRegisterLimits(settings, registerLimits(m_lists, settings));
}

void TSystemSetFor::storeBeforeProInitialize(PageStore &st)
{
    storeIndex(st, s::PanelModel, m_model);
    storeIndex(st, s::PanelLanguage, m_startLanguage);
    storeLine(st, m_line1, kLine1);
    storeValue(st, s::InitialPage, m_initialPage->value());
    storeValue(st, s::ScreenSaver, m_screenSaver->value());
    set(st, s::FocusColour, m_focusColour->colour());
    storeValue(st, s::PageRequestRegister, m_pageRequest->value());
    storeValue(st, s::CurrentPageRegister, m_currentPage->value());
    storeIndex(st, s::IdMode, m_idMode);
    storeIndex(st, s::RegistersPerId, m_registersPerId);
    storeIndex(st, s::Link1Protocol, m_protocol);
    // The cut counts GBK bytes, not characters.
    st.setText(0, col::OrganText1, s::PasswordText,
               toGbk(m_password->text()).substr(0, s::MaxPasswordLength));
    storeValue(st, s::ClockMacroOn, m_clockMacro->isChecked() ? 1 : 0);
    storeValue(st, s::Link1FailAlarm, m_link1FailAlarm->isChecked() ? 1 : 0);
    storeValue(st, s::KeyExtension, m_keyExtension->isChecked() ? 1 : 0);
    storeValue(st, s::LedExtension, m_ledExtension->isChecked() ? 1 : 0);
    storeValue(st, s::DigitKeysRemoved, m_digitKeysRemoved->isChecked() ? 1 : 0);
    storeValue(st, s::PageFromPlc, m_pageFromPlc->isChecked() ? 1 : 0);
    storeValue(st, s::PageToPlc, m_pageToPlc->isChecked() ? 1 : 0);
    storeIndex(st, s::AnalogInKind, m_adInput);
    storeIndex(st, s::AnalogOutKind, m_daOutput);
    storeValue(st, s::AnalogInRegister, m_adRegister->value());
    storeValue(st, s::AnalogOutRegister, m_daRegister->value());
    storeLine(st, m_line2, kLine2);
    storeIndex(st, s::Link1Port, m_link1Port);
    storeIndex(st, s::Link2Port, m_link2Port);
    set(st, s::PageBackground, m_pageBackground->colour());
    storeIndex(st, s::TextFont, m_textFont);
    set(st, s::TextBackground, m_textBackground->colour());
    set(st, s::TextForeground, m_textForeground->colour());
}

void TSystemSetFor::storeAfterProInitialize(PageStore &st)
{
    // Stored after ProInitialize because the kind list is rebuilt from the new protocol there.
    storeIndex(st, s::FastReadDevice, m_defaultKind);
    storeValue(st, s::FastReadStart, m_fastReadStart->value());
    storeValue(st, s::FastReadLength, m_fastReadLength->value());
    storeValue(st, s::FastWriteOn, m_fastWrite->isChecked() ? 1 : 0);
    storeValue(st, s::FastWriteStart, m_fastWriteStart->value());
    storeValue(st, s::FastWriteLength, m_fastWriteLength->value());
    storeIndex(st, s::CanFunction, m_canFunction);
    storeIndex(st, s::CanBaud, m_canBaud);
    storeIndex(st, s::CanFrameFormat, m_canFormat);
    storeIndex(st, s::CanFrameType, m_canType);
    storeValue(st, s::CanNodeId, m_canNodeId->value());
    storeIndex(st, s::CanNodeStart, m_canNodeStart);
    storeValue(st, s::CanTpdoInhibit, m_canTpdo->value());
    storeValue(st, s::ShareOwnId, m_shareOwnId->value());
    storeValue(st, s::ShareCode3, m_shareCode3->value());
    storeValue(st, s::ShareCode4, m_shareCode4->value());
    storeValue(st, s::ShareCode5, m_shareCode5->value());
    storeValue(st, s::SlaveOwnId, m_slaveOwnId->value());
    storeValue(st, s::SlaveCode6, m_slaveCode6->value());
}

void TSystemSetFor::ProInitialize(PageStore &settings)
{
    // With no protocol selected, the names are reloaded and the stored protocol is selected so the
    // reload has one to use.
    if (m_protocol->currentIndex() < 0) {
        LoadDeviceSort();
        setIndex(m_protocol, get(settings, s::Link1Protocol));
    }
    m_lists = reloadDeviceLists(settings, m_protocolDb);
    // Refreshes the device labels and bounds right away, so the controls match the new protocol
    // before storeAfterProInitialize reads them.
    applyDeviceLabelsAndLimits(settings);
    // Key names of the page attributes dialog follow with that dialog.
}

QString TSystemSetFor::wordDeviceName() const
{
    const auto &names = m_lists.link1.W_DeviceName;
    return names.empty() ? QString() : fromGbk(names.front());
}

void TSystemSetFor::applyDeviceLabelsAndLimits(const PageStore &settings)
{
    // The previous choice is kept across the rebuild; if the new protocol lacks it,
    // selectDefaultKind shows the not-offered entry.
    const int kind = selectedIndex(m_defaultKind);
    {
        const QSignalBlocker block(m_defaultKind);
        m_defaultKind->clear();
        for (const std::string &name : m_lists.link1.W_DeviceName) {
            m_defaultKind->addItem(fromGbk(name));
        }
    }
    selectDefaultKind(kind);
    const QString d = wordDeviceName();
    m_pageRequestLabel->setText(uiText("寄存器号", "Register ") + d + ":");
    m_currentPageLabel->setText(uiText("寄存器号", "Register ") + d + ":");
    m_fastWriteStartLabel->setText(uiText("开始地址", "StartAdd ") + d + ":");
    m_adLabel->setText(d + ":");
    m_daLabel->setText(d + ":");

    // With no word devices this is 0, which bounds all four register spins to 0.
    m_registerMax = registerLimits(m_lists, settings).registerMax;
    const int m = static_cast<int>(std::min<long>(m_registerMax, kMaxRegisterSpin));
    for (QSpinBox *sp : {m_pageRequest, m_currentPage, m_adRegister, m_daRegister}) {
        setUpperBound(sp, m);
    }
    updateFastAreaBounds();
    updateAnalogHints();
}

// Each fast area's start leaves room for the length the dialog shows.
void TSystemSetFor::updateFastAreaBounds()
{
    const auto bound = [this](const QSpinBox *length) {
        // Example: M = 1000 and a length of 40 allow starts up to 960; a length above M allows
        // only 0.
        const long room = std::max(0L, m_registerMax - length->value());
        return static_cast<int>(std::min<long>(room, kMaxRegisterSpin));
    };
    // Only the upper end changes; the minimum is kept.
    setSpinRange(m_fastReadStart, m_fastReadStart->minimum(), bound(m_fastReadLength));
    setSpinRange(m_fastWriteStart, m_fastWriteStart->minimum(), bound(m_fastWriteLength));
}

void TSystemSetFor::applyAllRules()
{
    updateFastReadLabel();
    updateLink1PortRule();
    updateAnalogHints();
    updateCanGroups();
    updateInteractionRules();
}

void TSystemSetFor::selectDefaultKind(int kind)
{
    {
        const QSignalBlocker block(m_defaultKind);
        selectIndex(m_defaultKind, kind,
                    uiText("本协议没有此种类", "not offered by this protocol"));
    }
    updateFastReadLabel();
}

void TSystemSetFor::updateFastReadLabel()
{
    // The not-offered entry's text is left out of the label.
    const QString kind =
        selectedIndexNotOffered(m_defaultKind) ? QString() : m_defaultKind->currentText();
    m_fastReadLabel->setText(uiText("快速读取区", "FastRead ") + kind + ":");
}

void TSystemSetFor::updateLink1PortRule()
{
    // Link 1 port index 0 forces ID mode 0 and disables the choice.
    const bool rs232 = m_link1Port->currentIndex() == 0;
    if (rs232) {
        m_idMode->setCurrentIndex(0);
    }
    m_idMode->setEnabled(!rs232);
    // Registers per ID can be changed only in ID mode 1.
    m_registersPerId->setEnabled(m_idMode->currentIndex() == 1);
}

void TSystemSetFor::updateAnalogHints()
{
    // Drops the trailing colon of the device label, so "X:" becomes "X"; an empty label stays
    // empty.
    const QString l = m_adLabel->text().chopped(std::min<qsizetype>(1, m_adLabel->text().size()));
    const int v = m_adRegister->value();
    const char *adTexts[] = {"=AD1采样值",
                             "=AD2采样值",
                             "=PT100(AD1线阻补偿0.01)",
                             "=PT100(AD2线阻补偿0.01)",
                             "=PT100(AD1采样电阻0.1)",
                             "=PT100(AD2采样电阻0.1)"};
    QStringList ad;
    for (int i = 0; i < 6; ++i) {
        // Describes six consecutive registers: a start of 100 lists 100 to 105.
        ad << l + QString::number(v + i) + u8(adTexts[i]);
    }
    m_adInput->setToolTip(ad.join('\n'));
    // The register is editable only when an AD kind other than entry 0 is chosen.
    m_adRegister->setEnabled(m_adInput->currentIndex() > 0);
    const int w = m_daRegister->value();
    // DA uses two registers, w and w + 1; the AD label's prefix serves here because both labels
    // carry the same device name.
    m_daOutput->setToolTip(l + QString::number(w) + u8("=DA1输出值(0~20000)") + "\n" + l +
                           QString::number(w + 1) + u8("=DA1增益值(50~120%)"));
    m_daRegister->setEnabled(m_daOutput->currentIndex() > 0);
}

void TSystemSetFor::updateCanGroups()
{
    // Function index 2 enables the CANopen group and disables the share and slave groups; every
    // other index does the reverse.
    const bool canOpen = m_canFunction->currentIndex() == 2;
    m_canOpenGroup->setEnabled(canOpen);
    m_shareGroup->setEnabled(!canOpen);
    m_slaveGroup->setEnabled(!canOpen);
}

void TSystemSetFor::updateInteractionRules()
{
    m_pageRequestLabel->setEnabled(m_pageFromPlc->isChecked());
    m_pageRequest->setEnabled(m_pageFromPlc->isChecked());
    m_currentPageLabel->setEnabled(m_pageToPlc->isChecked());
    m_currentPage->setEnabled(m_pageToPlc->isChecked());
    const bool fastWrite = m_fastWrite->isChecked();
    // The fast-write start, the length and their labels are enabled together with the checkbox.
    for (QWidget *w : std::initializer_list<QWidget *>{m_fastWriteStartLabel, m_fastWriteStart,
                                                       m_fastWriteLengthLabel, m_fastWriteLength}) {
        w->setEnabled(fastWrite);
    }
}

} // namespace atelion
