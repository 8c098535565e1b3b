#pragma once

#include "model/program_config.h"

#include "ui/edit_dialog.h"

class QCheckBox;
class QLineEdit;

// "保存和备份": automatic save with its interval and the backup made before every save.
namespace atelion {

class TForSav : public EditDialog
{
    Q_OBJECT
public:
    explicit TForSav(QWidget *parent = nullptr);

    void load(const ProgramConfig &config);
    // Refuses an interval that is not a number while automatic save is on.
    std::optional<Refusal> validate() const override;
    // Writes the three values; call after validate() returned empty.
    void store(ProgramConfig &config) const;

    QCheckBox *autoSaveBox() const { return m_autoSave; }
    QLineEdit *intervalEdit() const { return m_interval; }
    QCheckBox *backupBox() const { return m_backup; }

private:
    QCheckBox *m_autoSave = nullptr;
    QLineEdit *m_interval = nullptr;
    QCheckBox *m_backup = nullptr;
};

} // namespace atelion
