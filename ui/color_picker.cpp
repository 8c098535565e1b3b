/*
 * Builds the popup colour picker: an 8-column grid of 48 standard colour buttons, a button to the
 * system colour dialog, and Cancel. Colours travel as 0x00BBGGRR integers and are turned into
 * QColor only for display and the system dialog. m_current is the colour the picker starts from;
 * m_choice is set only on the paths that accept, so a rejected picker leaves it empty. pickColour
 * strings the calls together: set the colour, place the popup below the swatch, run it modally,
 * read the choice.
 */
#include "ui/color_picker.h"

#include "ui/ui_text.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace atelion {

// The 48 basic colours of the classic colour dialog, as 0x00BBGGRR.
const std::uint32_t TMyColorFrm::kStandardColours[48] = {
    0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF,
    0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0xFF00FF,
    0x404080, 0x4080FF, 0x00FF00, 0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF,
    0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080,
    0x000040, 0x004080, 0x004000, 0x404000, 0x800000, 0x400000, 0x400040, 0x800040,
    0x000000, 0x008080, 0x408080, 0x808080, 0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF,
};

QColor colorFromStore(std::uint32_t bgr)
{
    // Bits above the third byte are ignored; 0x563412 gives red 0x12, green 0x34, blue 0x56.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::uint32_t colorToStore(const QColor &color)
{
    // Alpha is not stored.
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

TMyColorFrm::TMyColorFrm(QWidget *parent) : QDialog(parent, Qt::Popup)
{
    setObjectName("MyColorFrm");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 48; ++i) {
        auto *cell = new QPushButton;
        // Names Colour0 to Colour47 follow the table index; the tests click cells by these names.
        cell->setObjectName(QString("Colour%1").arg(i));
        cell->setFixedSize(18, 18);
        cell->setStyleSheet(QString("background-color: %1; border: 1px solid #808080;")
                                .arg(colorFromStore(kStandardColours[i]).name()));
        connect(cell, &QPushButton::clicked, this, [this, i] { chooseStandard(i); });
        // Row is index / 8 and column index % 8: index 8 starts the second row.
        grid->addWidget(cell, i / 8, i % 8);
    }
    layout->addLayout(grid);
    auto *other = new QPushButton(uiText("其它颜色...", "Other colours..."));
    other->setObjectName("OtherColourButton");
    connect(other, &QPushButton::clicked, this, &TMyColorFrm::chooseOther);
    layout->addWidget(other);
    auto *cancel = new QPushButton(uiText("取消(&N)", "Cancel(&N)"));
    cancel->setObjectName("CancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

void TMyColorFrm::placeBelow(const QWidget *swatch)
{
    const QWidget *window = swatch->window();
    const QPoint inWindow = swatch->mapTo(window, QPoint(0, 0));
    const QPoint target(inWindow.x() + 2, inWindow.y() + swatch->height() + 28);
    move(window->mapToGlobal(target));
}

void TMyColorFrm::chooseStandard(int index)
{
    // Out-of-range indices leave the picker open and unchanged.
    if (index < 0 || index >= 48) {
        return;
    }
    m_current = kStandardColours[index];
    m_choice = m_current;
    accept();
}

void TMyColorFrm::chooseOther()
{
    const QColor chosen = QColorDialog::getColor(colorFromStore(m_current), this);
    // An invalid colour means the system dialog was cancelled; the picker still accepts, keeping
    // the starting colour.
    if (chosen.isValid()) {
        m_current = colorToStore(chosen);
    }
    m_choice = m_current;
    accept();
}

std::optional<std::uint32_t> pickColour(QWidget *swatch, std::uint32_t colour)
{
    // Parented to the swatch and living on the stack, so it goes away when pickColour returns.
    TMyColorFrm picker(swatch);
    picker.setCurrent(colour);
    picker.placeBelow(swatch);
    if (picker.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return picker.choice();
}

} // namespace atelion
