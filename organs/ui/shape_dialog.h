#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

// TGroupDrawPicture: the drawn shapes. Rectangles and ellipses (and the foreign codes 21..24)
// move and hide by registers of one word device; a scale draws ticks; a line shows its end
// points, which the page editor owns.
namespace atelion {

class WordOperandEntry;

class TGroupDrawPicture : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupDrawPicture(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

private:
    // A movement or visibility switch with its register label and field.
    struct RegisterRow
    {
        QCheckBox *box;
        QLabel *name;
        QSpinBox *number;
    };
    std::array<RegisterRow, 3> registerRows() const;
    void showKind();
    void showGeometry(const PageStore &store, int page, int slot);
    void registerSwitches();
    bool ticksAndWidth() const;

    int m_type = 0;
    const PageStore *m_settings = nullptr;
    WordOperandEntry *m_operand = nullptr;
    QCheckBox *m_horizontal = nullptr;
    QCheckBox *m_vertical = nullptr;
    QCheckBox *m_visible = nullptr;
    QLabel *m_verticalLabel = nullptr;
    QLabel *m_visibleLabel = nullptr;
    QSpinBox *m_verticalRegister = nullptr;
    QSpinBox *m_visibleRegister = nullptr;
    QLabel *m_outlineLabel = nullptr;
    QComboBox *m_outline = nullptr;
    QCheckBox *m_fill = nullptr;
    QGroupBox *m_display = nullptr;
    QLabel *m_directionLabel = nullptr;
    QComboBox *m_direction = nullptr;
    QLabel *m_lineWidthLabel = nullptr;
    QSpinBox *m_lineWidth = nullptr;
    QLabel *m_majorLabel = nullptr;
    QSpinBox *m_major = nullptr;
    QLabel *m_minorLabel = nullptr;
    QSpinBox *m_minor = nullptr;
    CommonFields m_common;
};

} // namespace atelion
