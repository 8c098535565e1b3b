#pragma once

#include "model/program_config.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "保存和备份": automatic save with its interval and the backup made before every save.
namespace atelion {

class TForSav : public QDialog
{
    Q_OBJECT
public:
    explicit TForSav(QWidget *parent = nullptr);

    void load(const ProgramConfig &config);
    // The message for an interval that is not a number, empty when fine.
    QString validate() const;
    // Writes the three values; call after validate() returned empty.
    void store(ProgramConfig &config) const;

    QCheckBox *autoSaveBox() const { return m_autoSave; }
    QLineEdit *intervalEdit() const { return m_interval; }
    QCheckBox *backupBox() const { return m_backup; }

    void accept() override;

private:
    QCheckBox *m_autoSave = nullptr;
    QLineEdit *m_interval = nullptr;
    QCheckBox *m_backup = nullptr;
};

} // namespace atelion
