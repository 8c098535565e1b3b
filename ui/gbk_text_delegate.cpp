/*
 * Item delegate that gives a grid cell a frameless GbkTextEdit with this column's byte limit;
 * loading and storing the cell text are left to QStyledItemDelegate.
 */
#include "ui/gbk_text_delegate.h"

#include "ui/gbk_text_edit.h"

namespace atelion {

GbkTextDelegate::GbkTextDelegate(int maxBytes, QObject *parent)
    : QStyledItemDelegate(parent), m_maxBytes(maxBytes)
{
}

QWidget *GbkTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &) const
{
    auto *edit = new GbkTextEdit(m_maxBytes, parent);
    edit->setFrame(false);
    return edit;
}

} // namespace atelion
