#pragma once

#include "organs/ui/common_fields.h"
#include "organs/ui/organ_dialog.h"

#include <QSize>

#include <optional>

class QCheckBox;
class QScrollArea;

// TGroupBoxBmp: a picture of the project's library at its own size, shown or hidden by a PLC
// bit. A double-click on the picture opens the library window to choose another.
namespace atelion {

class BitOperandEntry;
class PictureView;

class TGroupBoxBmp : public OrganDialog
{
    Q_OBJECT
public:
    explicit TGroupBoxBmp(QWidget *parent = nullptr);

    void load(const OrganDialogContext &context, int page, int slot) override;
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &store, int page, int slot) const override;

    // The double-click on the picture: the library window chooses, the picture and its size
    // follow the chosen number.
    void choosePicture();
    long long chosenPicture() const { return m_chosen; }

private:
    // Shows the chosen picture; returns its size when the library has it.
    std::optional<QSize> showChosen();
    void visibilitySwitch();

    const PageStore *m_settings = nullptr;
    const PictureAccess *m_pictures = nullptr;
    long long m_chosen = 0;
    PictureView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QCheckBox *m_visibility = nullptr;
    BitOperandEntry *m_operand = nullptr;
    CommonFields m_common;
};

} // namespace atelion
