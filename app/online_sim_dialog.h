#pragma once

#include "model/program_config.h"
#include "ui/edit_dialog.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;

// The online simulation's device: Modbus RTU on the download port, or Modbus TCP on a host (a
// soft PLC or a gateway) with its unit. The choice is the user's preference, kept in Atelion.ini.
namespace atelion {

class OnlineSimDialog : public EditDialog
{
    Q_OBJECT
public:
    explicit OnlineSimDialog(QWidget *parent = nullptr);

    void load(const ProgramConfig &config);
    // Refuses TCP without a host, or with a port outside 1..65535.
    std::optional<Refusal> validate() const override;
    void store(ProgramConfig &config) const;

    QRadioButton *rtuChoice() const { return m_rtu; }
    QRadioButton *tcpChoice() const { return m_tcp; }
    QLineEdit *hostEdit() const { return m_host; }
    QSpinBox *unitEdit() const { return m_unit; }

private:
    QRadioButton *m_rtu = nullptr;
    QRadioButton *m_tcp = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_unit = nullptr;
};

// The simulator's arguments for the device `config` names.
QStringList onlineSimArguments(const ProgramConfig &config);

} // namespace atelion
