#pragma once

#include "organs/used_data_labels.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <vector>

class QComboBox;
class QLabel;

// 预览画面使用数据: the page with the PLC operand of every organ written over it, on a black
// window that fills the screen.
namespace atelion {

inline constexpr int kPreviewScales[] = {25, 50, 100, 150, 200};
inline constexpr int kDefaultPreviewScale = 100;
inline constexpr QRgb kLink1LabelColour = 0xFF000080; // navy
inline constexpr QRgb kLink2LabelColour = 0xFF005100; // dark green

// A picture one pixel larger than the page each way, the page at (1, 1), every label drawn at
// its organ's corner on its link's colour.
QImage usedDataPicture(const QImage &page, const std::vector<DataLabel> &labels);

// The shown size at `percent` of a page of `page` pixels: integer division, plus one.
QSize previewScaledSize(QSize page, int percent);

class TForUseDpreview : public QDialog
{
    Q_OBJECT
public:
    // `picture` as usedDataPicture makes it; `background` is the page colour (the legend's box).
    TForUseDpreview(const QImage &picture, const QColor &background, const QString &pageNumber,
                    QWidget *parent = nullptr);

    void setScale(int percent);
    QSize shownSize() const;
    const QImage &picture() const { return m_picture; }
    QComboBox *scale() const { return m_scale; }
    // "保存为 *.BMP(&S)": the unscaled picture.
    void savePicture();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildLegend(const QColor &background);

    QImage m_picture;
    QString m_pageNumber;
    QLabel *m_view = nullptr;
    QComboBox *m_scale = nullptr;
};

} // namespace atelion
