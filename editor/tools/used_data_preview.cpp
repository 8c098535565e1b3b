/*
 * Draws a page with each organ's PLC operand as a coloured label, link 1 in navy and link 2 in
 * dark green. The result is shown in a frameless, black, screen-filling window whose zoom box
 * rescales a copy of it. The window keeps the unscaled picture, which setScale rescales and
 * savePicture writes unchanged. A legend in the page colour explains the two label colours, and a
 * click anywhere closes the window.
 */
#include "editor/tools/used_data_preview.h"

#include "editor/tools/tool_window.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace atelion {
namespace {
constexpr int kPageOrigin = 1; // the editor's client area drawn at (-4, -4)

QLabel *colourLabel(const QString &text, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setAutoFillBackground(true);
    return label;
}
} // namespace

QImage usedDataPicture(const QImage &page, const std::vector<DataLabel> &labels)
{
    // Placed at (1, 1), the page covers all but the top row and left column, which stay white.
    QImage picture(page.width() + 1, page.height() + 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(kPageOrigin, kPageOrigin, page);
    // Labels use the painter's default font; each box is the text's advance wide and one line
    // high.
    const QFontMetrics metrics(painter.font());
    for (const DataLabel &label : labels) {
        const QString text = fromGbk(label.text);
        // Labels whose text is empty after decoding draw nothing, not even their box.
        if (text.isEmpty()) {
            continue;
        }
        const QRect box(label.x, label.y, metrics.horizontalAdvance(text), metrics.height());
        // Only link 2 gets green; any other link number is drawn navy.
        painter.fillRect(box, QColor::fromRgb(label.link == 2 ? kLink2LabelColour
                                                              : kLink1LabelColour));
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return picture;
}

QSize previewScaledSize(QSize page, int percent)
{
    // Only the listed percents change the size; any other value keeps 100%. For example, 800×600
    // at 150% gives 1200×900 plus one, 1201×901; at 25%, 801 wide gives 200.
    const auto side = [percent](int n) {
        switch (percent) {
        case 25: return n / 4;
        case 50: return n / 2;
        case 150: return n * 3 / 2;
        case 200: return n * 2;
        default: return n;
        }
    };
    return {side(page.width()) + 1, side(page.height()) + 1};
}

TForUseDpreview::TForUseDpreview(const QImage &picture, const QColor &background,
                                 const QString &pageNumber, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_picture(picture),
      m_pageNumber(pageNumber)
{
    setObjectName(QStringLiteral("ForUseDpreview"));
    setWindowTitle(uiText("预览画面使用数据", "Preview used data"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    // The label is created without a parent; setWidget makes the scroll area its owner.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("PreviewPicture"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    // The label keeps its scaled size, so a large zoom gets scroll bars instead of shrinking.
    scroll->setWidgetResizable(false);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setPalette(p);
    scroll->viewport()->setPalette(p);

    // No preview scale on the main window: the list sits here, beside the buttons.
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("ScaleBox"));
    for (const int s : kPreviewScales) {
        m_scale->addItem(QStringLiteral("%1%").arg(s), s);
    }
    auto *save = new QPushButton(uiText("保存为 *.BMP(&S)", "&Save as *.BMP"), this);
    save->setObjectName(QStringLiteral("SaveButton"));
    auto *quit = new QPushButton(uiText("退出预览(&E)", "&Exit preview"), this);
    quit->setObjectName(QStringLiteral("ExitButton"));
    connect(save, &QPushButton::clicked, this, &TForUseDpreview::savePicture);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    // Each item's data is its percent, so the handler needs no parsing.
    connect(m_scale, &QComboBox::currentIndexChanged, this,
            [this](int i) { setScale(m_scale->itemData(i).toInt()); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_scale);
    top->addWidget(save);
    top->addWidget(quit);
    top->addStretch();
    top->addWidget(buildLegend(background));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    m_scale->setCurrentIndex(m_scale->findData(kDefaultPreviewScale));
    // Called directly because, if the default item is already current, setCurrentIndex emits
    // nothing.
    setScale(kDefaultPreviewScale);
    // The whole screen, also where no window manager maximises.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // The geometry is set to the whole screen first; maximising alone may not fill it.
        setGeometry(screen->geometry());
    }
    setWindowState(Qt::WindowMaximized);
}

QWidget *TForUseDpreview::buildLegend(const QColor &background)
{
    auto *legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("Legend"));
    QPalette p = legend->palette();
    p.setColor(QPalette::Window, background);
    legend->setPalette(p);
    legend->setAutoFillBackground(true);
    auto *rows = new QVBoxLayout(legend);
    rows->addWidget(colourLabel(uiText(" Link1 数据颜色", " Link1 data colour"),
                                kLink1LabelColour, legend));
    rows->addWidget(colourLabel(uiText(" Link2 数据颜色", " Link2 data colour"),
                                kLink2LabelColour, legend));
    return legend;
}

void TForUseDpreview::setScale(int percent)
{
    // Removing the extra pixel recovers the page size: an 801×601 picture means an 800×600 page,
    // and 100% gives 801×601 again.
    const QSize page(m_picture.width() - 1, m_picture.height() - 1);
    const QSize size = previewScaledSize(page, percent);
    // Fast transformation keeps pixels sharp without smoothing; the aspect ratio follows
    // previewScaledSize.
    m_view->setPixmap(QPixmap::fromImage(
        m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // The label is resized to the scaled size so the scroll area scrolls over exactly the picture.
    m_view->resize(size);
}

QSize TForUseDpreview::shownSize() const
{
    return m_view->size();
}

void TForUseDpreview::savePicture()
{
    // Always the unscaled picture, whatever the zoom; page "3" proposes "3号画面D".
    saveBmpPicture(this, m_picture, m_pageNumber + uiText("号画面D", "#Window_D"));
}

void TForUseDpreview::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    // close() is used, so the dialog ends the same way as through its Exit button.
    close(); // a click anywhere closes the preview
}

} // namespace atelion
