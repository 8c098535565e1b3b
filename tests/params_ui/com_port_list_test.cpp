// SPDX-License-Identifier: GPL-3.0-or-later
// The download port dialog's list on a machine built by the test: each COMn with its device and
// description, and adapters plugged in or out while the dialog is open.
#include "params/ui/com_port_dialog.h"
#include "tests/support/fake_machine.h"
#include "tests/support/scratch_dir.h"
#include "ui/port_list_watch.h"
#include "ui/ui_text.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace atelion {
namespace {

class ComPortList : public ::testing::Test
{
protected:
    // Settings go to the scratch directory, and ATELION_COM1 to ATELION_COM8 are unset so none of
    // them is in place while the dialog lists ports. English fixes the entry texts, and the port
    // watch reads the fake machine instead of the real system.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        for (int n = 1; n <= 8; ++n) {
            ::unsetenv(("ATELION_COM" + std::to_string(n)).c_str());
        }
        setUiLanguage(Language::English);
        buildDesk(m_machine);
        m_dialog.portWatch()->setSystemRoot(m_dir / "machine");
    }
    void TearDown() override
    {
        ::unsetenv("XDG_CONFIG_HOME");
        // Chinese is restored as the language the other tests start from.
        setUiLanguage(Language::Chinese);
    }
    QString entry(int index) const
    {
        return m_dialog.findChild<QComboBox *>("PortList")->itemText(index);
    }
    // The poll of an open dialog picks the change up without anyone asking.
    bool becomes(int index, const QString &text) const
    {
        // qWaitFor keeps processing events until the text matches, and gives up with false after
        // 5000 ms.
        return QTest::qWaitFor([&] { return entry(index) == text; }, 5000);
    }

    test::ScratchDir m_dir;
    // Built from m_dir, so m_dir must stay declared before it.
    test::FakeMachine m_machine{m_dir / "machine"};
    TsetCOMpro m_dialog;
};

TEST_F(ComPortList, entriesNameDeviceAndDescription)
{
    m_dialog.show();
    const QString byId = QString("/dev/serial/by-id/") + test::kFtdiId;
    // Each entry joins the COM number, the device path and the description with " - ". A port
    // whose device is missing ends with two spaces and "(not present)" instead of a description.
    const QStringList expected = {
        "COM1 - /dev/ttyS0 - serial8250",
        "COM2 - /dev/ttyUSB0 - FTDI FT232R USB UART",
        "COM3 - /dev/ttyS2 - serial",
        "COM4 - /dev/ttyACM0 - STMicroelectronics Virtual COM Port",
        "COM5 - /dev/ttyS4  (not present)",
    };
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i).toStdString(), expected[i].toStdString());
    }
    EXPECT_TRUE(m_dialog.portOverview().startsWith(expected.join('\n')))
        << m_dialog.portOverview().toStdString();
}

TEST_F(ComPortList, longEntriesAreNotCutShort)
{
    m_dialog.show();
    // Events are processed so the layout has sized the list before its width is compared with the
    // widest entry.
    QApplication::processEvents();
    const auto *list = m_dialog.findChild<QComboBox *>("PortList");
    const int needed = list->fontMetrics().horizontalAdvance(entry(3));
    EXPECT_GE(list->width(), needed) << entry(3).toStdString();
    EXPECT_GE(m_dialog.width(), needed);
}

TEST_F(ComPortList, adaptersPluggedInOrOutShowWhileOpen)
{
    m_dialog.show();
    ASSERT_EQ(entry(1).toStdString(), "COM2 - /dev/ttyUSB0 - FTDI FT232R USB UART");

    // A new adapter, with its tty and stable name, is picked up by the open dialog's poll as the
    // next free port, COM5, described by its USB vendor and product names.
    m_machine.addUsbDevice("usb2/2-1", {"QinHeng Electronics", "USB Serial", "", "1a86", "7523"});
    m_machine.addTty("ttyUSB2", "usb2/2-1/2-1:1.0/ttyUSB2", "ch341");
    m_machine.addStableName("usb-1a86_USB_Serial-if00-port0", "ttyUSB2");
    EXPECT_TRUE(becomes(4, "COM5 - /dev/ttyUSB2 - QinHeng Electronics USB Serial"))
        << entry(4).toStdString();

    // Unplugged, COM2 keeps its place and shows the stable by-id name it was bound to, marked not
    // present.
    m_machine.unplug("ttyUSB0");
    const QString gone = QString("COM2 - /dev/serial/by-id/") + test::kFtdiId + "  (not present)";
    EXPECT_TRUE(becomes(1, gone)) << entry(1).toStdString();

    // Closed, the dialog stops looking; shown again, it looks at once.
    m_dialog.hide();
    m_machine.addTty("ttyUSB0", std::string(test::kUsbHub) + "/1-1/1-1:1.0/ttyUSB0", "ftdi_sio");
    m_machine.addStableName(test::kFtdiId, "ttyUSB0");
    m_dialog.show();
    // Shown again, the list is already current, so a plain check is enough here, with no waiting.
    EXPECT_EQ(entry(1).toStdString(), "COM2 - /dev/ttyUSB0 - FTDI FT232R USB UART");
}

} // namespace
} // namespace atelion
