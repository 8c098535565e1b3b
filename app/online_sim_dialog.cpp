/*
 * Builds the dialog that chooses the online simulation's device: Modbus RTU on the configured COM
 * port, or Modbus TCP with a host and unit. load fills the widgets from a ProgramConfig, validate
 * checks the TCP host text, and store writes the choice back. onlineSimArguments turns a stored
 * config into command-line arguments using the same COM numbering as the RTU caption.
 */
#include "app/online_sim_dialog.h"

#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {
namespace {

constexpr int kMaxTcpPort = 65535;

} // namespace

OnlineSimDialog::OnlineSimDialog(QWidget *parent) : EditDialog(parent)
{
    setObjectName("OnlineSimDialog");
    setWindowTitle(uiText("在线模拟", "Online simulation"));
    auto *layout = new QVBoxLayout(this);
    m_rtu = new QRadioButton(this);
    m_tcp = new QRadioButton(uiText("Modbus TCP (软 PLC 或网关)", "Modbus TCP (soft PLC or gateway)"), this);
    m_host = new QLineEdit(this);
    m_host->setPlaceholderText(uiText("主机[:端口]，端口默认 502", "host[:port], port 502 when none"));
    m_unit = new QSpinBox(this);
    m_unit->setRange(0, kMaxModbusUnit);
    auto *tcpFields = new QFormLayout;
    tcpFields->addRow(uiText("主机:", "Host:"), m_host);
    tcpFields->addRow(uiText("单元号:", "Unit:"), m_unit);
    layout->addWidget(m_rtu);
    layout->addWidget(m_tcp);
    layout->addLayout(tcpFields);
    // The host and unit fields are enabled only while TCP is chosen. toggled fires only on a
    // change, so follow is also called once at the end of the constructor to set the starting
    // state.
    const auto follow = [this] {
        m_host->setEnabled(m_tcp->isChecked());
        m_unit->setEnabled(m_tcp->isChecked());
    };
    connect(m_tcp, &QRadioButton::toggled, this, follow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OnlineSimDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OnlineSimDialog::reject);
    layout->addWidget(buttons);
    follow();
}

void OnlineSimDialog::load(const ProgramConfig &config)
{
    // comPort counts from 0, so comPort 0 is shown as COM1.
    m_rtu->setText(uiText("Modbus RTU，串口 COM%1 (下载端口)", "Modbus RTU on COM%1 (the download port)")
                       .arg(config.comPort + 1));
    (config.simOverTcp ? m_tcp : m_rtu)->setChecked(true);
    m_host->setText(QString::fromStdString(config.simTcpHost));
    m_unit->setValue(config.simTcpUnit);
}

std::optional<Refusal> OnlineSimDialog::validate() const
{
    if (!m_tcp->isChecked()) {
        return std::nullopt;
    }
    const QString text = m_host->text().trimmed();
    const int colon = text.lastIndexOf(':');
    bool portOk = true;
    // The last colon splits off the port. "plc" has no colon and passes as port 1, and "plc:502"
    // gives 502. "plc:" fails toInt, ":502" has its colon at 0, and "plc:70000" exceeds 65535, so
    // all three are refused.
    const int port = colon < 0 ? 1 : text.mid(colon + 1).toInt(&portOk);
    if (text.isEmpty() || colon == 0 || !portOk || port < 1 || port > kMaxTcpPort) {
        return Refusal{uiText("请输入主机，或主机:端口 (1 ~ 65535)", "Enter a host, or host:port (1 ~ 65535)"),
                       m_host};
    }
    return std::nullopt;
}

void OnlineSimDialog::store(ProgramConfig &config) const
{
    config.simOverTcp = m_tcp->isChecked();
    // The host is stored trimmed, and any ":port" the user typed stays part of it.
    config.simTcpHost = m_host->text().trimmed().toStdString();
    config.simTcpUnit = m_unit->value();
}

QStringList onlineSimArguments(const ProgramConfig &config)
{
    if (config.simOverTcp) {
        // The host string goes to --tcp as stored, so an optional ":port" travels with it.
        return {QStringLiteral("--online"), QStringLiteral("--tcp"), QString::fromStdString(config.simTcpHost),
                QStringLiteral("--unit"), QString::number(config.simTcpUnit)};
    }
    return {QStringLiteral("--online"), QStringLiteral("--port"), QStringLiteral("COM%1").arg(config.comPort + 1)};
}

} // namespace atelion
