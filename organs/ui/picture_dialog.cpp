/*
 * Provides the picture organ's property dialog: a picture preview in a scroll area, a visibility
 * check with a bit operand group, and the shared position and property groups. load reads the
 * picture number, operand, address and visibility option from the slot and shows the picture. A
 * double-click on the preview asks the chooser for another number; when the library delivers that
 * picture, the organ takes its size. store writes the common fields, picture number, address,
 * packed operand and visibility flag back to the slot.
 */
#include "organs/ui/picture_dialog.h"

#include "compiler/packed_operand.h"
#include "organs/organ_types.h"
#include "organs/picture_library.h"
#include "organs/ui/address_edit.h"
#include "organs/ui/bit_operand_entry.h"
#include "organs/ui/bit_operand_group.h"
#include "organs/ui/dialog_layout.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace atelion {

using namespace controls;

// The picture as the library delivers it, or the library's placeholder text; a double-click
// asks for another picture.
class PictureView : public QLabel
{
public:
    std::function<void()> doubleClicked;

    void showPicture(const RgbImage &picture)
    {
        // The QImage wraps the library's RGB buffer at three bytes per pixel without copying, and
        // copy() detaches the pixmap from that buffer.
        const QImage view(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                          QImage::Format_RGB888);
        setPixmap(QPixmap::fromImage(view.copy()));
        // The label takes the picture's size, so the scroll area can scroll over pictures larger
        // than the view.
        resize(picture.width, picture.height);
    }
    void showPlaceholder(const QString &text)
    {
        // Clears any previous picture so that the text is what shows.
        setPixmap({});
        setText(text);
        resize(kPlaceholderSize);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (doubleClicked) {
            doubleClicked();
        }
        // The event is consumed here whether or not a handler is set.
        event->accept();
    }

private:
    static constexpr QSize kPlaceholderSize{200, 80};
};

namespace {
constexpr long kFormAddress = 0x7FF;
constexpr int kFormBitNumber = 15;
constexpr QSize kViewSize{240, 160};
constexpr long long kMaxPictureNumber = 65535; // OrganParamB is a word
} // namespace

TGroupBoxBmp::TGroupBoxBmp(QWidget *parent) : OrganDialog(parent), m_common(QString(), QString())
{
    setObjectName("GroupBoxBmp");
    setWindowTitle(u8(" 图片属性 "));
    auto *layout = new QVBoxLayout(this);

    m_view = new PictureView;
    m_view->setObjectName("PictureView");
    m_view->setToolTip(u8("双击更换图片"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setWordWrap(true);
    m_view->setAutoFillBackground(true);
    m_view->doubleClicked = [this] { choosePicture(); };
    m_scroll = new QScrollArea;
    m_scroll->setObjectName("PictureScroll");
    m_scroll->setWidget(m_view);
    m_scroll->setMinimumSize(kViewSize);

    m_operand = new BitOperandEntry(
        [](const QString &dev) { return uiText("寄存器号", "Register ") + dev + ":"; }, this);
    m_operand->setCarriedKinds(carriedDeviceKinds(organ::Picture));
    // These form values hold only until load replaces the address and bit.
    m_operand->address()->setValue(kFormAddress);
    m_operand->bitNumber()->setValue(kFormBitNumber);
    QGroupBox *reg = bitOperandGroup(m_operand, &m_settings, true);
    reg->setTitle(QString()); // the operand rows follow their check box without a title
    m_visibility = check("VisibilityCheck", u8("可见度控制"));
    auto *column = new QVBoxLayout;
    column->addWidget(m_scroll, 1);
    column->addWidget(m_visibility);
    column->addWidget(reg);

    m_common.setSizeFromPicture();
    m_common.hideColourRows(true, true);
    auto *row = new QHBoxLayout;
    row->addLayout(column, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_common.positionGroup());
    right->addWidget(m_common.propertyGroup());
    right->addStretch();
    row->addLayout(right);
    layout->addLayout(row);
    addOkCancel(this, layout);
    tabInLayoutOrder(this);

    connect(m_visibility, &QCheckBox::toggled, this, [this] { visibilitySwitch(); });
    // Matches the operand rows to the check box's initial state.
    visibilitySwitch();
}

// Without visibility control the operand is shown greyed and still stored.
void TGroupBoxBmp::visibilitySwitch()
{
    const bool on = m_visibility->isChecked();
    // findChildren searches recursively, so every nested widget of the group is switched, not only
    // its direct children.
    for (QWidget *w : findChild<QGroupBox *>("RegisterGroup")->findChildren<QWidget *>()) {
        w->setEnabled(on);
    }
}

std::optional<QSize> TGroupBoxBmp::showChosen()
{
    const PictureLibrary *library =
        m_pictures && m_pictures->library ? m_pictures->library() : nullptr;
    // An empty library's answer is the starting value, so no library, or a library that throws,
    // still yields its placeholder.
    const PictureLibrary none;
    GainedImage gained = none.GainImage(m_chosen);
    try {
        if (library) {
            gained = library->GainImage(m_chosen);
        }
    } catch (const std::exception &) {
        // A library that cannot answer shows the placeholder, as the page editor does.
    }
    if (gained.picture) {
        m_view->showPicture(*gained.picture);
        // A size is returned only for a delivered picture; a placeholder gives none.
        return QSize(gained.picture->width, gained.picture->height);
    }
    m_view->showPlaceholder(uiText(gained.placeholder));
    return std::nullopt;
}

void TGroupBoxBmp::load(const OrganDialogContext &c, int page, int slot)
{
    const PageStore &s = *c.store;
    m_settings = c.store;
    m_pictures = c.pictures;
    m_common.load(s, page, slot, c.canvas);
    m_chosen = s.get(page, col::OrganParamB, slot);
    showChosen();
    const std::uint8_t op = s.get(page, col::OrganOperand, slot);
    // The operand byte's high bit selects link 2, otherwise link 1; its device and low part, with
    // the stored address, fill the entry.
    m_operand->load(*c.lists, OrganOperand::highBit(op) ? 2 : 1, OrganOperand::device(op),
                    s.get(page, col::OrganAddress, slot), OrganOperand::low(op));
    m_visibility->setChecked(s.get(page, col::OrganOptionB, slot) != 0);
    visibilitySwitch();
}

void TGroupBoxBmp::choosePicture()
{
    if (!m_pictures || !m_pictures->choose) {
        return;
    }
    // The window's OK with no row selected answers -1: no picture was chosen, and a number
    // the organ cannot hold is none either; the organ keeps its picture then.
    const long long chosen = m_pictures->choose(m_chosen);
    // For example, -1 or 70000 leaves m_chosen as it was, while 12 replaces it; either way the
    // preview is redrawn below.
    if (chosen >= 0 && chosen <= kMaxPictureNumber) {
        m_chosen = chosen;
    }
    // Only a delivered picture resizes the organ; a placeholder leaves the size unchanged.
    if (const std::optional<QSize> size = showChosen()) {
        m_common.setSize(size->width(), size->height());
    }
}

void TGroupBoxBmp::store(PageStore &s, int page, int slot) const
{
    m_common.store(s, page, slot);
    // The picture number goes back to OrganParamB as a 16-bit word.
    s.set(page, col::OrganParamB, slot, static_cast<std::uint16_t>(m_chosen));
    s.set(page, col::OrganAddress, slot, static_cast<std::uint16_t>(m_operand->addressValue()));
    s.set(page, col::OrganOperand, slot, m_operand->operand());
    // Visibility is stored as 0 or 1, and load treats any nonzero value as checked.
    s.set(page, col::OrganOptionB, slot, static_cast<std::uint8_t>(m_visibility->isChecked()));
}

} // namespace atelion
