// TrendRefresh: plot frame, time labels, a fixed sample curve and the grid.
#include "editor/organ_paint.h"
#include "editor/organ_render_constants.h"
#include "editor/organ_render_families.h"
#include "editor/page_background.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace atelion::preview {
namespace {

// Sizes in pixels with the right and bottom edges inclusive. When labels are off, band is 0 and
// the plot reaches the bottom. Example: a 100 x 60 organ with a 14-pixel band gives right 99,
// bottom 59 and plot 45.
struct TrendLayout
{
    int right = 0;  // W' = W - 1
    int bottom = 0; // H' = H - 1
    int band = 0;   // height of the label band under the plot
    int plot = 0;   // P = H' - band
};

// OrganParamA packs two counts. The low byte is the label and grid column count, and the high byte
// is the row count. For example, 0x0305 gives 5 here and 3 from highByte.
int lowByte(std::uint16_t v)
{
    return v & 0xFF;
}

int highByte(std::uint16_t v)
{
    return v >> 8;
}

void drawTimeLabels(QPainter &painter, const PreviewSlot &organ, const TrendLayout &layout,
                    const OrganDisplay &display)
{
    // The same low byte of OrganParamA that sets the grid columns sets the number of labels.
    const int n = lowByte(organ.get(col::OrganParamA));
    const std::size_t formatIndex = organ.get(col::OrganOptionD);
    // Fewer than two labels would make the spacing divide by n - 1 = 0. A format index outside the
    // table draws no labels at all.
    if (n < 2 || formatIndex >= TrendLabelFormats.size()) {
        return;
    }
    const std::string_view label = TrendLabelFormats[formatIndex];
    const int font = fontIndex(organ.get(col::OrganParamB));
    const int tw = panelTextWidth(label, font);
    // The band starts at bottom - band, which is the plot's bottom line. Labels sit kTrendLabelGap
    // below it.
    const int y = layout.bottom - layout.band + kTrendLabelGap;
    painter.setFont(previewFont(font, display.fontOptimisation));
    const QColor colour = colourFromStore(organ.get(col::OrganFrontCol));
    const QColor fill = colourFromStore(organ.get(col::OrganBackCol));
    for (int i = 0; i < n; ++i) {
        // The first label starts at x 0 and the last one ends at the right edge. Example: right
        // 99, tw 20 and n 3 give x = 0, 39 and 79.
        const int x = i * (layout.right - tw) / (n - 1);
        drawCellText(painter, x, y, previewText(label), colour, fill);
    }
}

void drawGrid(QPainter &painter, const PreviewSlot &organ, const TrendLayout &layout)
{
    // The complement of the back colour keeps the grid visible on any fill.
    painter.setPen(colourFromStore(complement(organ.get(col::OrganBackCol))));
    const int columns = lowByte(organ.get(col::OrganParamA));
    const int rows = highByte(organ.get(col::OrganParamA));
    for (int i = 0; i < columns; ++i) {
        // Lines are drawn only for i < columns, so the line at the right edge comes from the
        // frame. Example: right 99 and 4 columns give x = 0, 24, 49 and 74. A count of 0 draws no
        // lines and divides by nothing.
        const int x = i * layout.right / columns;
        line(painter, {x, 0}, {x, layout.plot});
    }
    for (int i = 0; i < rows; ++i) {
        const int y = i * layout.plot / rows;
        line(painter, {0, y}, {layout.right, y});
    }
}

// A fixed five-point shape inside the plot, used when no samples are given.
QPolygon designCurve(int w, int p)
{
    QPolygon curve;
    curve << QPoint(0, p) << QPoint(w / 3, kTrendCurveInset) << QPoint(w / 2, p - kTrendCurveInset)
          << QPoint(2 * w / 3, p / 2) << QPoint(w - kTrendCurveInset, p / 2);
    return curve;
}

// A running panel's samples, the newest at the right edge, `positions` samples across the plot.
QPolygon liveCurve(const std::vector<double> &samples, int positions, int w, int p)
{
    // At least two positions, so the divisor across - 1 is never 0.
    const int across = std::max(2, positions);
    // With fewer samples than positions, the curve starts to the right of 0. Example: across 10
    // and 4 samples give first 6, so x runs 6w/9 .. w. With more samples, first is negative and
    // the oldest points land left of the plot.
    const int first = across - static_cast<int>(samples.size());
    QPolygon curve;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int x = (first + static_cast<int>(i)) * w / (across - 1);
        const double v = std::clamp(samples[i], 0.0, 1.0);
        // A value from 0 to 1 maps from the plot bottom up to 0, rounded. Example: v 0.5 with p 45
        // gives y = 45 - 23 = 22.
        curve << QPoint(x, p - static_cast<int>(v * p + 0.5));
    }
    return curve;
}

} // namespace

// The labels come first in their band. Then the frame fills the plot area, the curve is drawn over
// it, and the optional grid is drawn on top.
QImage TrendRefresh(const PreviewSlot &organ, const OrganDisplay &display)
{
    const QColor back = colourFromStore(organ.get(col::OrganBackCol));
    const QColor front = colourFromStore(organ.get(col::OrganFrontCol));
    const bool labels = organ.get(col::OrganOptionA) != 0;
    TrendLayout layout{organ.width - 1, organ.height - 1, 0, 0};
    if (labels) {
        // Only the low four bits of OrganParamB choose the font when sizing the band.
        const int font = fontIndex(organ.get(col::OrganParamB) & 15);
        layout.band = FontPixelHeight[static_cast<std::size_t>(font)] + kTrendLabelGap;
    }
    layout.plot = layout.bottom - layout.band;

    QImage image = blankPreview(organ, organ.get(col::OrganBackCol));
    QPainter painter(&image);
    if (labels) {
        drawTimeLabels(painter, organ, layout, display);
    }
    painter.setPen(front);
    painter.setBrush(back);
    // The frame is outlined in the front colour and filled with the back colour over rows 0 ..
    // plot. This clears the plot before the curve is drawn.
    rectangle(painter, 0, 0, layout.right, layout.plot);
    const int w = layout.right;
    const int p = layout.plot;
    // A running panel's samples replace the design curve. OrganFormat gives how many sample
    // positions span the plot.
    const QPolygon curve = display.trendSamples != nullptr
                               ? liveCurve(*display.trendSamples, organ.get(col::OrganFormat), w, p)
                               : designCurve(w, p);
    // Consecutive points are joined. A curve with fewer than two points draws nothing.
    for (int i = 0; i + 1 < curve.size(); ++i) {
        line(painter, curve[i], curve[i + 1]);
    }
    // The grid is drawn after the curve, so its lines cross over it.
    if (organ.get(col::OrganOptionC) != 0) {
        drawGrid(painter, organ, layout);
    }
    return image;
}

} // namespace atelion::preview
