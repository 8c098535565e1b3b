#pragma once

#include "model/page_store.h"
#include "organs/organ_statistics.h"

#include <QDialog>
#include <QImage>

class QTreeWidget;

// 元件统计: the current page with the number of organs of each named type beside it.
namespace atelion {

class TCountStatFrm : public QDialog
{
    Q_OBJECT
public:
    // `page` is drawn as the editor shows it (`picture`, may be null when it cannot be drawn).
    TCountStatFrm(const PageStore &store, int page, const QImage &picture,
                  QWidget *parent = nullptr);

    const OrganStatistics &statistics() const { return m_statistics; }
    QString pageLine() const;
    // Two columns: each named type and its count, then an empty row and "Sum:" with the sum.
    QTreeWidget *list() const { return m_list; }
    // "保存为 *.BMP(&S)": the window's picture.
    void savePicture();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fillList();

    const PageStore &m_store;
    int m_page;
    OrganStatistics m_statistics;
    QTreeWidget *m_list = nullptr;
};

} // namespace atelion
