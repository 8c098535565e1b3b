/*
 * Edits the automatic-save flag, its interval in minutes and the backup-on-save flag of the
 * program configuration. load fills the controls, validate checks the interval only while
 * automatic save is checked, and store copies the values back. The interval field is enabled only
 * while the automatic-save box is checked. The interval is parsed by parseAutoSaveMinutes both
 * when it is checked and when it is stored.
 */
#include "app/save_backup_dialog.h"

#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace atelion {
namespace {
constexpr int kIntervalDigits = 5;
}

TForSav::TForSav(QWidget *parent) : EditDialog(parent)
{
    setObjectName(QStringLiteral("ForSav"));
    setWindowTitle(QStringLiteral("保存和备份"));
    auto *group = new QGroupBox(QStringLiteral(" 文件安全措施 "), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_autoSave = new QCheckBox(QStringLiteral("自动保存(&U)"), group);
    m_autoSave->setObjectName(QStringLiteral("AutoSaveCheck"));
    auto *intervalLabel = new QLabel(QStringLiteral("保存间隔分钟数(&M)"), group);
    intervalLabel->setObjectName(QStringLiteral("IntervalLabel"));
    m_interval = new QLineEdit(group);
    m_interval->setObjectName(QStringLiteral("IntervalEdit"));
    // More digits than the range needs: a third one is kept and refused on OK with the range,
    // where a field of two would drop it and store 10 for a typed 100.
    m_interval->setMaxLength(kIntervalDigits);
    // Only digits can be typed, and the field may be left empty; the range check is left to
    // parseAutoSaveMinutes on OK.
    m_interval->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kIntervalDigits)), this));
    intervalLabel->setBuddy(m_interval);
    m_backup = new QCheckBox(QStringLiteral("每次保存均创建备份(&B)"), group);
    m_backup->setObjectName(QStringLiteral("BackupCheck"));
    auto *info = new QLabel(QStringLiteral("临时文件的扩展名: bak$"), group);
    info->setObjectName(QStringLiteral("ExtensionLabel"));

    auto *grid = new QGridLayout(group);
    grid->addWidget(m_autoSave, 0, 0, 1, 2);
    grid->addWidget(intervalLabel, 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(m_backup, 2, 0, 1, 2);
    grid->addWidget(info, 3, 0, 1, 2);

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    // This keeps the field in step with the box while the user clicks; load sets it once more
    // because setChecked emits toggled only when the state actually changes.
    connect(m_autoSave, &QCheckBox::toggled, m_interval, &QWidget::setEnabled);
}

void TForSav::load(const ProgramConfig &config)
{
    m_autoSave->setChecked(config.autoSave);
    m_interval->setText(QString::number(config.autoSaveMinutes));
    m_interval->setEnabled(config.autoSave);
    m_backup->setChecked(config.backupOnSave);
}

std::optional<Refusal> TForSav::validate() const
{
    // The interval only matters while automatic save is on.
    if (!m_autoSave->isChecked() || parseAutoSaveMinutes(m_interval->text().toStdString())) {
        return std::nullopt;
    }
    return Refusal{uiText("请输入保存间隔分钟数 (1..99) ！",
                          "Please enter the minutes between saves (1..99)!"),
                   m_interval};
}

void TForSav::store(ProgramConfig &config) const
{
    config.autoSave = m_autoSave->isChecked();
    // An interval that does not parse leaves the stored minutes unchanged; after validate this can
    // only happen with automatic save off.
    if (const auto minutes = parseAutoSaveMinutes(m_interval->text().toStdString())) {
        config.autoSaveMinutes = *minutes;
    }
    config.backupOnSave = m_backup->isChecked();
}

} // namespace atelion
