#pragma once

#include <QLabel>

// A one-line label that may become narrower than its text: it then shows the text elided in the
// middle (the beginning and the end stay readable) and the whole text as its tooltip. text()
// keeps the whole text.
namespace atelion {

class ElidedLabel : public QLabel
{
public:
    // `minimumWidth`: how narrow the layout may make it.
    ElidedLabel(int minimumWidth, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as painted now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minimumWidth;
};

} // namespace atelion
