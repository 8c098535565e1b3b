/*
 * Lets the user choose the PC serial port as an index, 0 for COM1 up to kComPortCount - 1. load
 * and store only move that index in and out of the combo; the caller keeps it. A PortListWatch
 * built on the combo supplies the text of the "?" button, refreshed each time it is clicked.
 */
#include "params/ui/com_port_dialog.h"

#include "ui/dialog_controls.h"
#include "ui/message_box.h"
#include "ui/port_list_watch.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

TsetCOMpro::TsetCOMpro(QWidget *parent) : EditDialog(parent)
{
    setObjectName("setCOMpro");
    setWindowTitle(u8("下载端口设置"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    QStringList ports;
    // Entry n - 1 reads "COMn", which is why the stored index is the port number less one.
    for (int n = 1; n <= kComPortCount; ++n) {
        ports << QString("COM%1").arg(n);
    }
    m_port = combo("PortList", ports);
    m_watch = new PortListWatch(m_port);
    row->addWidget(label("PortLabel", u8("下载端口:")));
    row->addWidget(m_port);
    auto *help = new QPushButton("?");
    help->setObjectName("DeviceHelpButton");
    help->setToolTip(u8("设备管理器"));
    help->setFixedWidth(28);
    row->addWidget(help);
    layout->addLayout(row);

    auto *ok = button("OkButton", u8("确认(&Y)"));
    auto *cancel = button("CancelButton", u8("取消(&N)"));
    addButtonRow(layout, {}, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // There is no device manager here: show which device each COM port opens instead.
    connect(help, &QPushButton::clicked, this,
            [this] { showMessage(this, portOverview(), MessageIcon::Information); });
}

void TsetCOMpro::load(int comPort)
{
    // An out-of-range index selects COM1.
    m_port->setCurrentIndex(comPort >= 0 && comPort < kComPortCount ? comPort : 0);
}

void TsetCOMpro::store(int &comPort) const
{
    // No selection (-1) is stored as 0, COM1.
    comPort = std::max(0, m_port->currentIndex());
}

QString TsetCOMpro::statusText(int comPort)
{
    // Example: index 2 gives " COM3".
    return QString(" COM%1").arg(comPort + 1);
}

QString TsetCOMpro::portOverview() const
{
    // Refreshed first so the overview shows the machine's ports as they are now.
    m_watch->refresh();
    return m_watch->overview();
}

} // namespace atelion
