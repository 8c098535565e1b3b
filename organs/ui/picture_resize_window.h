#pragma once

#include <QDialog>

class QSpinBox;

// "拉伸设置": the width and height a picture is stretched to.
namespace atelion {

class TBmpExtendFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TBmpExtendFrm(QWidget *parent = nullptr);

    // Both fields start at the current picture size (pulled into their ranges).
    void load(int width, int height);
    int chosenWidth() const;
    int chosenHeight() const;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};

} // namespace atelion
