/*
 * Splits each command-table toolbar into one QToolBar per group between separators, and tags every
 * bar with its group name and whether it starts a row. addToolBarGroups makes and tags the bars,
 * and toolBarGroup finds them again by the group tag. wrapToolBars reads the tags and the current
 * widths each time it runs, so it has to run again after a change to widths, visibility or the
 * window size.
 */
#include "app/toolbar_rows.h"

#include "app/command_table.h"

#include <QMainWindow>
#include <QToolBar>

namespace atelion {
namespace {

// Dynamic Qt properties on each bar, written once here and read back by toolBarGroup and
// wrapToolBars.
constexpr const char *kGroupProperty = "atelionToolBarGroup";
constexpr const char *kRowStartProperty = "atelionRowStart";

} // namespace

QList<QToolBar *> addToolBarGroups(QMainWindow &window, const ToolBarEntry &entry,
                                   const QSize &iconSize,
                                   const std::function<QAction *(const char *)> &action)
{
    QList<QToolBar *> bars;
    const auto newBar = [&] {
        QToolBar *b = window.addToolBar(QString::fromUtf8(entry.title));
        // For entry.name "Edit" the bars are named Edit, Edit_2, Edit_3 and so on.
        b->setObjectName(bars.isEmpty() ? QString::fromLatin1(entry.name)
                                        : QStringLiteral("%1_%2")
                                              .arg(QString::fromLatin1(entry.name))
                                              .arg(bars.size() + 1));
        b->setIconSize(iconSize);
        b->setProperty(kGroupProperty, QString::fromLatin1(entry.name));
        // Only the first bar of a group can carry breakBefore; its continuations wrap by width
        // alone.
        b->setProperty(kRowStartProperty, bars.isEmpty() && entry.breakBefore);
        bars << b;
        return b;
    };
    QToolBar *bar = newBar();
    for (const char *item : entry.items) {
        // Compared by pointer, so only the kSeparator constant itself starts a new bar.
        if (item == kSeparator) {
            bar = newBar();
        } else {
            bar->addAction(action(item));
        }
    }
    return bars;
}

QList<QToolBar *> toolBarGroup(const QMainWindow &window, const char *name)
{
    QList<QToolBar *> bars;
    for (QToolBar *b : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (b->property(kGroupProperty).toString() == QLatin1String(name)) {
            bars << b;
        }
    }
    return bars;
}

void wrapToolBars(QMainWindow &window)
{
    const int width = window.width();
    int row = 0;
    for (QToolBar *b : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (window.toolBarArea(b) != Qt::TopToolBarArea || b->isHidden()) {
            continue;
        }
        const int w = b->sizeHint().width();
        // row is the width already used in the current row, and the first top bar never wraps
        // because row is then 0. Example: window 800, row 700, bar 150 gives 850 > 800, so a break
        // goes in and row becomes 150.
        const bool wanted =
            b->property(kRowStartProperty).toBool() || (row > 0 && row + w > width);
        if (wanted != window.toolBarBreak(b)) {
            if (wanted) {
                window.insertToolBarBreak(b);
            } else {
                window.removeToolBarBreak(b);
            }
        }
        // A bar that breaks starts the new row with its own width.
        row = wanted ? w : row + w;
    }
}

} // namespace atelion
