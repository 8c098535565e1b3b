#pragma once

#include <QList>

#include <functional>

class QAction;
class QSize;
class QMainWindow;
class QToolBar;

// The toolbars in rows no wider than the window. A toolbar of the command table is made as one
// bar per group between its separators, so that it can wrap; a bar that would pass the right
// edge starts a new row. With text under or beside the icons one row of the standard toolbar
// is far wider than the window, and Qt would hide most buttons behind its extension arrow.
namespace atelion {

struct ToolBarEntry;

// The bars of one toolbar of the command table: the first named as the toolbar, the others
// "<name>_2", "<name>_3", ...; all with the toolbar's title (the language files name each).
QList<QToolBar *> addToolBarGroups(QMainWindow &window, const ToolBarEntry &entry,
                                   const QSize &iconSize,
                                   const std::function<QAction *(const char *)> &action);

// The bars of the group `name` (the toolbar's name): the first and its continuations.
QList<QToolBar *> toolBarGroup(const QMainWindow &window, const char *name);

// Puts a row break before every top bar that would pass the window's right edge, and before
// the first bar of a toolbar that starts a row; removes the other breaks.
void wrapToolBars(QMainWindow &window);

} // namespace atelion
