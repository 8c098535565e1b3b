#pragma once

#include <QStyledItemDelegate>

// The cell editor of a grid column whose texts the store keeps in a fixed number of GBK bytes:
// a GbkTextEdit, so a cell is limited as it is typed and shows the bytes used.
namespace atelion {

class GbkTextDelegate : public QStyledItemDelegate
{
public:
    GbkTextDelegate(int maxBytes, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    int m_maxBytes;
};

} // namespace atelion
