// Building the three tabs of the working-parameters dialog.
#include "params/ui/system_set_dialog.h"

#include "params/ui/parameter_lists.h"
#include "ui/color_swatch.h"
#include "ui/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

namespace {

using namespace parameter_lists;

ColorSwatch *swatch(const char *name)
{
    auto *s = new ColorSwatch;
    s->setObjectName(name);
    return s;
}

} // namespace

// Builds the six serial-line rows of one link into the grid and returns the controls for the
// caller to keep. Each object name is prefixed with the link, so link 2 gives "Link2BaudList",
// "Link2TimeoutEdit" and so on. The function is static and touches no member, so Link1 and Link2
// get identically shaped rows.
LinkLineControls TSystemSetFor::addLineRows(QGridLayout *g, int link)
{
    // Joins "Link", the link number and the suffix into the object name of each control of this
    // link.
    const auto name = [link](const char *what) {
        return QByteArray("Link") + QByteArray::number(link) + what;
    };
    LinkLineControls c;
    c.baud = combo(name("BaudList"), baudRates());
    addRow(g, label(name("BaudLabel"), u8("通讯速率:")), c.baud);
    // Three digits allow up to 999, so the edit itself does not keep the 1 ~ 255 range of the
    // tooltip. checkTimeoutField turns empty into 1 and turns 0 or anything above 255 into the
    // nearer bound when the field is left.
    c.timeout = digitsEdit(name("TimeoutEdit"), 3);
    c.timeout->setToolTip("1 ~ 255");
    addRow(g, label(name("TimeoutLabel"), u8("通讯超时:")), withSuffix(c.timeout, "ms"));
    // As with the timeout, three digits allow 999. checkControllerIdField turns empty into 0 and
    // caps anything above 255 at 255.
    c.id = digitsEdit(name("IdEdit"), 3);
    c.id->setToolTip("0 ~ 255");
    addRow(g, label(name("IdLabel"), u8("控制器ID:")), c.id);
    c.parity = combo(name("ParityList"), parities());
    addRow(g, label(name("ParityLabel"), u8("检查位元:")), c.parity);
    c.dataBits = combo(name("DataBitsList"), dataBits());
    addRow(g, label(name("DataBitsLabel"), u8("资料位元:")), c.dataBits);
    c.stopBits = combo(name("StopBitsList"), stopBits());
    addRow(g, label(name("StopBitsLabel"), u8("停止位元:")), c.stopBits);
    return c;
}

// Puts a general group on top and the two link groups side by side under it. The controls of the
// protocol rules are kept in members for later filling and updating.
void TSystemSetFor::buildCommunicationTab(QTabWidget *tabs)
{
    auto *page = new QWidget;
    page->setObjectName("CommunicationTab");
    auto *layout = new QVBoxLayout(page);

    // group() sets g to the grid of the group it creates. Each following addRow or addWidget
    // therefore lands in the most recently created group, so the order of these calls decides
    // where every row goes.
    QGridLayout *g = nullptr;
    QGroupBox *general = group("GeneralGroup", u8("一般"), g);
    m_model = combo("ModelList", models());
    addRow(g, label("ModelLabel", u8("人机界面参数:")), m_model);
    m_clockMacro = check("ClockMacroCheck", u8("Clock 宏(100ms)"));
    m_link1FailAlarm = check("Link1FailAlarmCheck", u8("Link1 通信失败报警"));
    // Checkboxes take the next free row (rowCount()) and span both columns, since they have no
    // separate label.
    g->addWidget(m_clockMacro, g->rowCount(), 0, 1, 2);
    g->addWidget(m_link1FailAlarm, g->rowCount(), 0, 1, 2);
    layout->addWidget(general);

    auto *links = new QHBoxLayout;
    QGroupBox *link1 = group("Link1Group", u8("Link1 设定"), g);
    // Only Link1 offers the third, CAN port; Link2's list stops at two entries.
    m_link1Port = combo("Link1PortList", {"COM1(RS232)", "COM2(RS485/232)", "COM3(CANbus)"});
    // The tooltip text is written with \r separators and converted to \n so it shows as separate
    // lines.
    m_link1Port->setToolTip(
        u8("1=RS485.A/CAN_H\r6=RS485.B/CAN_L\r\r2=RS232.RXD\r3=RS232.TXD\r5=RS232.GND")
            .replace('\r', '\n'));
    addRow(g, label("Link1PortLabel", u8("通讯端口:")), m_link1Port);
    // Left empty here; load() fills it from the protocol database through LoadDeviceSort. Its row
    // has no label.
    m_protocol = combo("ProtocolList", {});
    addRow(g, nullptr, m_protocol);
    m_line1 = addLineRows(g, 1);
    // Also built empty; the kinds come from the device lists of the chosen protocol, and
    // selectDefaultKind can add one the protocol does not offer.
    m_defaultKind = combo("DefaultKindList", {});
    addRow(g, label("DefaultKindLabel", u8("默认种类:")), m_defaultKind);
    // Kept as a member, unlike most labels, so its text can be changed later by
    // updateFastReadLabel.
    m_fastReadLabel = label("FastReadLabel", u8("快速读取区:"));
    m_fastReadStart = spin("FastReadStartSpin", 0, 64900);
    addRow(g, m_fastReadLabel, m_fastReadStart);
    m_fastReadLength = spin("FastReadLengthSpin", 0, 100);
    addRow(g, label("FastReadLengthLabel", u8("数据长度:")), m_fastReadLength);
    links->addWidget(link1);

    QGroupBox *link2 = group("Link2Group", u8("Link2 设定"), g);
    m_link2Port = combo("Link2PortList", {"COM1(RS232)", "COM2(RS485/232)"});
    addRow(g, label("Link2PortLabel", u8("通讯端口:")), m_link2Port);
    // A fixed one-entry list that is not kept in a member, so nothing ever reads it back.
    addRow(g, nullptr, combo("Link2ProtocolList", {"Modbus RTU Master"}));
    m_line2 = addLineRows(g, 2);
    // A stretching empty row under Link2's rows keeps them at the top, since Link2 has fewer rows
    // than Link1.
    g->setRowStretch(g->rowCount(), 1);
    links->addWidget(link2);
    layout->addLayout(links);
    tabs->addTab(page, u8("通讯设置"));
}

// Lays out two columns: the control group on the left, and the defaults and interaction groups
// stacked on the right.
void TSystemSetFor::buildOtherTab(QTabWidget *tabs)
{
    auto *page = new QWidget;
    page->setObjectName("OtherTab");
    auto *columns = new QHBoxLayout(page);

    QGridLayout *g = nullptr;
    QGroupBox *control = group("ControlGroup", u8("控制"), g);
    m_focusColour = swatch("FocusColourSwatch");
    addRow(g, label("FocusColourLabel", u8("编辑框获得焦点颜色:")), m_focusColour);
    m_adInput = combo("AdInputList", {u8("不用"), "4~20mA", "PT100", "Cu100", u8("红外控制")});
    addRow(g, label("AdInputLabel", u8("AD输入")), m_adInput);
    // The register labels start as ":" and are kept as members with their spin boxes, so their
    // text can be set later by updateAnalogHints.
    m_adLabel = label("AdRegisterLabel", ":");
    m_adRegister = spin("AdRegisterSpin", 0, 65535);
    addRow(g, m_adLabel, m_adRegister);
    m_daOutput = combo("DaOutputList", {u8("不用"), "4~20mA"});
    addRow(g, label("DaOutputLabel", u8("DA输出")), m_daOutput);
    m_daLabel = label("DaRegisterLabel", ":");
    m_daRegister = spin("DaRegisterSpin", 0, 65535);
    addRow(g, m_daLabel, m_daRegister);
    m_keyExtension = check("KeyExtensionCheck", u8("扩展[KEY1~KEY10]"));
    m_ledExtension = check("LedExtensionCheck", u8("扩展[LED1~LED16]"));
    m_digitKeysRemoved = check("DigitKeysRemovedCheck", u8("裁减[数字键 0~9]"));
    // Each extension checkbox gets its own full-width row, one under another.
    for (QCheckBox *c : {m_keyExtension, m_ledExtension, m_digitKeysRemoved}) {
        g->addWidget(c, g->rowCount(), 0, 1, 2);
    }
    m_idMode = combo("IdModeList", {u8("单台"), u8("多台")});
    addRow(g, label("IdModeLabel", u8("RS485 控制器ID模式:")), m_idMode);
    QStringList perId;
    // Entries run from "100" (i = 1) to "2000" (i = 20), so the entry at index k stands for (k +
    // 1) * 100 registers.
    for (int i = 1; i <= 20; ++i) {
        perId << QString::number(i * 100);
    }
    m_registersPerId = combo("RegistersPerIdList", perId);
    addRow(g, label("RegistersPerIdLabel", u8("每个ID地址寄存器数:")), m_registersPerId);
    // Stretches the rest of the left column so the control rows stay at the top.
    g->setRowStretch(g->rowCount(), 1);
    columns->addWidget(control);

    auto *right = new QVBoxLayout;
    QGroupBox *defaults = group("DefaultsGroup", u8("默认值"), g);
    // Four digits at most.
    m_password = digitsEdit("PasswordEdit", 4);
    addRow(g, label("PasswordLabel", u8("系统预设超级口令:")), m_password);
    m_initialPage = spin("InitialPageSpin", 1, 240);
    addRow(g, label("InitialPageLabel", u8("初始(主控)画面号:")), m_initialPage);
    // Per its tooltip, 0 means the screen stays lit.
    m_screenSaver = spin("ScreenSaverSpin", 0, 60);
    m_screenSaver->setToolTip(u8("设置范围:0-60\n设置\"0\"为常亮"));
    addRow(g, label("ScreenSaverLabel", u8("屏幕保护时间(分):")), m_screenSaver);
    m_startLanguage = combo("StartLanguageList", {u8("语言一"), u8("语言二")});
    addRow(g, label("StartLanguageLabel", u8("系统预设启始语言:")), m_startLanguage);
    m_pageBackground = swatch("PageBackgroundSwatch");
    addRow(g, label("PageBackgroundLabel", u8("画面默认背景颜色:")), m_pageBackground);
    m_textFont = combo("TextFontList", {"16X16", "24X24", "32X32"});
    addRow(g, label("TextFontLabel", u8("文本默认字体:")), m_textFont);
    m_textBackground = swatch("TextBackgroundSwatch");
    addRow(g, label("TextBackgroundLabel", u8("文本默认背景颜色:")), m_textBackground);
    m_textForeground = swatch("TextForegroundSwatch");
    addRow(g, label("TextForegroundLabel", u8("文本默认前景颜色:")), m_textForeground);
    right->addWidget(defaults);

    QGroupBox *interaction = group("InteractionGroup", u8("交互"), g);
    // Each checkbox is followed by the rows it governs. Those labels and spin boxes are kept as
    // members so they can follow the checkbox's state.
    m_pageFromPlc = check("PageFromPlcCheck", u8("自动变换显示画面(KP<-PLC)"));
    g->addWidget(m_pageFromPlc, g->rowCount(), 0, 1, 2);
    m_pageRequestLabel = label("PageRequestLabel", u8("寄存器号:"));
    m_pageRequest = spin("PageRequestSpin", 1, 65535);
    addRow(g, m_pageRequestLabel, m_pageRequest);
    m_pageToPlc = check("PageToPlcCheck", u8("报告当前画面号  (KP->PLC)"));
    g->addWidget(m_pageToPlc, g->rowCount(), 0, 1, 2);
    m_currentPageLabel = label("CurrentPageLabel", u8("寄存器号:"));
    m_currentPage = spin("CurrentPageSpin", 1, 65535);
    addRow(g, m_currentPageLabel, m_currentPage);
    m_fastWrite = check("FastWriteCheck", u8("全局快速写区域  (KP->PLC)"));
    g->addWidget(m_fastWrite, g->rowCount(), 0, 1, 2);
    m_fastWriteStartLabel = label("FastWriteStartLabel", u8("开始地址:"));
    m_fastWriteStart = spin("FastWriteStartSpin", 0, 64900);
    addRow(g, m_fastWriteStartLabel, m_fastWriteStart);
    m_fastWriteLengthLabel = label("FastWriteLengthLabel", u8("写长度:"));
    // The write area allows up to 50 words, half the 100 of the fast-read length.
    m_fastWriteLength = spin("FastWriteLengthSpin", 0, 50);
    addRow(g, m_fastWriteLengthLabel, m_fastWriteLength);
    right->addWidget(interaction);
    columns->addLayout(right);
    tabs->addTab(page, u8("其它设置"));
}

// Builds a 2×2 grid: general CAN parameters top left, CANopen top right, the data-sharing group
// bottom left and Modbus Slave bottom right. The three protocol-specific group boxes are kept as
// members for updateCanGroups.
void TSystemSetFor::buildCanTab(QTabWidget *tabs)
{
    auto *page = new QWidget;
    page->setObjectName("CanTab");
    auto *grid = new QGridLayout(page);

    QGridLayout *g = nullptr;
    QGroupBox *can = group("CanGroup", u8("CAN参数"), g);
    m_canFunction = combo("CanFunctionList", {"OFF", "CANown", "CANopen"});
    addRow(g, label("CanFunctionLabel", u8("功  能:")), m_canFunction);
    m_canBaud =
        combo("CanBaudList", {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "1000K"});
    addRow(g, label("CanBaudLabel", u8("波特率:")), m_canBaud);
    m_canFormat = combo("CanFormatList", {u8("标准帧 2.0A"), u8("扩展帧 2.0B")});
    addRow(g, label("CanFormatLabel", u8("格式:")), m_canFormat);
    m_canType = combo("CanTypeList", {u8("数据帧"), u8("远程帧")});
    addRow(g, label("CanTypeLabel", u8("类型:")), m_canType);
    grid->addWidget(can, 0, 0);

    m_canOpenGroup = group("CanOpenGroup", "CANopen", g);
    m_canNodeId = spin("CanNodeIdSpin", 1, 127);
    addRow(g, label("CanNodeIdLabel", u8("节点 ID:")), m_canNodeId);
    m_canNodeStart = combo("CanNodeStartList", {"NMT Master", "AUTOSTART"});
    addRow(g, label("CanNodeStartLabel", u8("节点启动:")), m_canNodeStart);
    m_canTpdo = spin("CanTpdoSpin", 1, 4000);
    addRow(g, label("CanTpdoLabel", u8("TPDO抑制:")), withSuffix(m_canTpdo, "ms"));
    grid->addWidget(m_canOpenGroup, 0, 1);

    m_shareGroup = group("ShareGroup", u8("数据共享区"), g);
    m_shareOwnId = spin("ShareOwnIdSpin", 100, 2038);
    addRow(g, label("ShareOwnIdLabel", u8("自身ID2:")), m_shareOwnId);
    // Unlike the other codes and IDs here, which start at 100, code 3 accepts 0, the value its
    // tooltip singles out.
    m_shareCode3 = spin("ShareCode3Spin", 0, 2038);
    m_shareCode3->setToolTip(u8("0 ~ 2038\n设置为(0)时可以N台连接扩展网络"));
    addRow(g, label("ShareCode3Label", u8("验收码3:")), m_shareCode3);
    m_shareCode4 = spin("ShareCode4Spin", 100, 2038);
    addRow(g, label("ShareCode4Label", u8("验收码4:")), m_shareCode4);
    m_shareCode5 = spin("ShareCode5Spin", 100, 2038);
    addRow(g, label("ShareCode5Label", u8("验收码5:")), m_shareCode5);
    grid->addWidget(m_shareGroup, 1, 0);

    m_slaveGroup = group("SlaveGroup", "Modbus Slave", g);
    m_slaveOwnId = spin("SlaveOwnIdSpin", 100, 2038);
    addRow(g, label("SlaveOwnIdLabel", u8("自身ID3:")), m_slaveOwnId);
    m_slaveCode6 = spin("SlaveCode6Spin", 100, 2038);
    addRow(g, label("SlaveCode6Label", u8("验收码6:")), m_slaveCode6);
    grid->addWidget(m_slaveGroup, 1, 1);
    // The stretch on the empty third row keeps both rows of groups at the top of the tab.
    grid->setRowStretch(2, 1);
    tabs->addTab(page, u8("CAN设置"));
}

} // namespace atelion
