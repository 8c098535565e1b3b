/*
 * Reads and writes interface texts named by dotted keys. walk finds the top-level window named by
 * the first element, descends through later elements for as long as they name components that
 * window owns, then reads the remaining middle elements as indexed properties (Items, Lines,
 * Pages) that narrow a Target, and access reads or writes the last element as a text property.
 * Every failure throws LanguageError, and applyLanguageLines adds the line number. A process-wide
 * list of deferred windows lets writes aimed at windows that do not exist yet be skipped.
 */
#include "app/language_applier.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

namespace atelion {
namespace {

// A backslash followed by n, two characters, not a newline: it separates the lines of a list
// value.
const QString kListSeparator = QStringLiteral("\\n");

// What a key leads to before its last element.
struct Target
{
    // walk starts a Target with only object set; each property step returns one with exactly one
    // of object, treeItem, tabs or list set.
    QObject *object = nullptr;
    QTreeWidgetItem *treeItem = nullptr;
    QTabWidget *tabs = nullptr;
    // -1 means the whole tab widget rather than one of its tabs.
    int tab = -1;
    QObject *list = nullptr; // a combo box, list or text edit reached through Items/Lines
};

[[noreturn]] void fail(const std::string &what)
{
    throw LanguageError(what);
}

// The first top-level widget with the name wins; nullptr when none has it.
QObject *findWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name) {
            return w;
        }
    }
    return nullptr;
}

// The window an object belongs to: dialogs are children of the main window, but their
// components are theirs, not the main window's. Menus pop up as windows of their own and
// belong to the window that holds them.
QObject *windowOf(QObject *o)
{
    // Menus are skipped on the way up, so an action in a popup menu belongs to the window holding
    // the menu.
    for (QObject *p = o; p; p = p->parent()) {
        auto *w = qobject_cast<QWidget *>(p);
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w)) {
            return w;
        }
    }
    return nullptr;
}

QList<QObject *> ownedComponents(QObject *owner)
{
    QObject *window = windowOf(owner);
    QList<QObject *> owned;
    // findChildren searches recursively; the window test removes anything inside a nested dialog,
    // which is a window of its own.
    for (QObject *child : owner->findChildren<QObject *>()) {
        if (windowOf(child) == window) {
            owned << child;
        }
    }
    return owned;
}

// The owned component an element names, or nullptr when it names none.
QObject *findComponent(QObject *owner, const std::string &element)
{
    PathElement e;
    // A malformed element is not an error here: it ends the component part of the path, and walk
    // then reads it as a property.
    try {
        e = parseIndexed(element, '(', ')');
    } catch (const LanguageError &) {
        return nullptr;
    }
    const QList<QObject *> owned = ownedComponents(owner);
    // Without an index the element is an objectName; with one it picks the index-th owned object
    // whose class name matches exactly, counting from zero in findChildren order, so index 2 is
    // the third such object.
    if (e.index < 0) {
        const QString name = QString::fromStdString(e.name);
        for (QObject *child : owned) {
            if (child->objectName() == name) {
                return child;
            }
        }
        return nullptr;
    }
    int n = 0;
    for (QObject *child : owned) {
        if (e.name == child->metaObject()->className() && n++ == e.index) {
            return child;
        }
    }
    return nullptr;
}

// Counts every item in QTreeWidgetItemIterator order, children included, not only top-level items.
QTreeWidgetItem *treeItemAt(QTreeWidget *tree, int index)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++n) {
        if (n == index) {
            return *it;
        }
    }
    return nullptr;
}

// Items with an index on a tree gives one item; Items without an index on a combo box or list, or
// Lines on a plain text edit, gives the whole list; Pages gives the tab widget or one tab.
// Everything else, including Items with an index on a combo box, ends in the error below.
Target objectProperty(const Target &t, const std::string &element)
{
    const PathElement e = parseIndexed(element, '[', ']');
    const std::string badIndex = "List index out of bounds (" + std::to_string(e.index) + ")";
    if (e.name == "Items" && t.object) {
        if (auto *tree = qobject_cast<QTreeWidget *>(t.object); tree && e.index >= 0) {
            QTreeWidgetItem *item = treeItemAt(tree, e.index);
            if (!item) {
                fail(badIndex);
            }
            return Target{nullptr, item, nullptr, -1, nullptr};
        }
        if (e.index < 0 &&
            (qobject_cast<QComboBox *>(t.object) || qobject_cast<QListWidget *>(t.object))) {
            return Target{nullptr, nullptr, nullptr, -1, t.object};
        }
    }
    if (e.name == "Lines" && e.index < 0 && qobject_cast<QPlainTextEdit *>(t.object)) {
        return Target{nullptr, nullptr, nullptr, -1, t.object};
    }
    if (e.name == "Pages" && t.object) {
        if (auto *tabs = qobject_cast<QTabWidget *>(t.object)) {
            if (e.index < 0) {
                return Target{nullptr, nullptr, tabs, -1, nullptr};
            }
            // Negative indexes were taken above, so only too large ones fail here.
            if (e.index >= tabs->count()) {
                fail(badIndex);
            }
            return Target{nullptr, nullptr, tabs, e.index, nullptr};
        }
    }
    fail("Property \"" + element + "\" does not exist");
}

QStringList listLines(QObject *list)
{
    QStringList lines;
    if (auto *combo = qobject_cast<QComboBox *>(list)) {
        for (int i = 0; i < combo->count(); ++i) {
            lines << combo->itemText(i);
        }
    } else if (auto *widget = qobject_cast<QListWidget *>(list)) {
        for (int i = 0; i < widget->count(); ++i) {
            lines << widget->item(i)->text();
        }
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(list)) {
        // A text ending in a newline yields an empty last line.
        lines = edit->toPlainText().split(QLatin1Char('\n'));
    }
    return lines;
}

void setListLine(QObject *list, int i, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(list)) {
        combo->setItemText(i, text);
    } else if (auto *widget = qobject_cast<QListWidget *>(list)) {
        widget->item(i)->setText(text);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(list)) {
        // The whole text is rebuilt for each line written, so setting n lines rewrites it n times.
        QStringList lines = listLines(list);
        lines[i] = text;
        edit->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

// Caption, Text and Hint of the kinds of objects the windows are made of.
bool accessText(QObject *o, const std::string &property, QString *read, const QString *write)
{
    // Both read and write may be given; the old value is then read before the new one is set.
    const auto apply = [&](auto getter, auto setter) {
        if (read) {
            *read = getter();
        }
        if (write) {
            setter(*write);
        }
        return true;
    };
    // Hint maps to the tooltip of an action or any widget.
    if (property == "Hint") {
        if (auto *a = qobject_cast<QAction *>(o)) {
            return apply([a] { return a->toolTip(); }, [a](const QString &s) { a->setToolTip(s); });
        }
        if (auto *w = qobject_cast<QWidget *>(o)) {
            return apply([w] { return w->toolTip(); }, [w](const QString &s) { w->setToolTip(s); });
        }
        return false;
    }
    if (property != "Caption" && property != "Text") {
        return false;
    }
    // QMenu and the other widget kinds are tested before plain QWidget, since each is also a
    // QWidget; reordering would turn their Caption into a window title.
    if (auto *a = qobject_cast<QAction *>(o)) {
        return apply([a] { return a->text(); }, [a](const QString &s) { a->setText(s); });
    }
    if (auto *m = qobject_cast<QMenu *>(o)) {
        return apply([m] { return m->title(); }, [m](const QString &s) { m->setTitle(s); });
    }
    if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        return apply([b] { return b->text(); }, [b](const QString &s) { b->setText(s); });
    }
    if (auto *l = qobject_cast<QLabel *>(o)) {
        return apply([l] { return l->text(); }, [l](const QString &s) { l->setText(s); });
    }
    if (auto *g = qobject_cast<QGroupBox *>(o)) {
        return apply([g] { return g->title(); }, [g](const QString &s) { g->setTitle(s); });
    }
    // A line edit answers only to Text; its Caption falls through to the window title.
    if (auto *e = qobject_cast<QLineEdit *>(o); e && property == "Text") {
        return apply([e] { return e->text(); }, [e](const QString &s) { e->setText(s); });
    }
    if (auto *w = qobject_cast<QWidget *>(o); w && property == "Caption") {
        return apply([w] { return w->windowTitle(); },
                     [w](const QString &s) { w->setWindowTitle(s); });
    }
    return false;
}

void access(const Target &t, const std::string &property, QString *read, const QString *write)
{
    if (t.list) {
        // Lists answer only to Text.
        if (property != "Text") {
            fail("Property \"" + property + "\" does not exist");
        }
        QStringList lines = listLines(t.list);
        if (read) {
            *read = lines.join(kListSeparator) + kListSeparator;
        }
        if (write) {
            // Fewer pieces than lines leave the remaining lines unchanged.
            const std::vector<std::string> pieces = splitListValue(write->toStdString());
            // Checked before anything changes, so a bad line leaves the list as it was.
            if (pieces.size() > static_cast<std::size_t>(lines.size())) {
                fail("List index out of bounds (" + std::to_string(lines.size()) + ")");
            }
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                setListLine(t.list, static_cast<int>(i), QString::fromStdString(pieces[i]));
            }
        }
        return;
    }
    if (t.treeItem) {
        if (property != "Text") {
            fail("Property \"" + property + "\" does not exist");
        }
        if (read) {
            *read = t.treeItem->text(0);
        }
        if (write) {
            t.treeItem->setText(0, *write);
        }
        return;
    }
    // Caption of one tab; a Pages target without an index has no object and ends in the error
    // below.
    if (t.tabs && t.tab >= 0 && property == "Caption") {
        if (read) {
            *read = t.tabs->tabText(t.tab);
        }
        if (write) {
            t.tabs->setTabText(t.tab, *write);
        }
        return;
    }
    if (!t.object || !accessText(t.object, property, read, write)) {
        fail("Property \"" + property + "\" does not exist");
    }
}

QStringList &deferredWindows()
{
    // Shared by all calls for the life of the process.
    static QStringList names;
    return names;
}

void walk(const std::vector<std::string> &path, QString *read, const QString *write)
{
    if (path.size() < 2) {
        fail("The key names no property");
    }
    const QString window = QString::fromStdString(path.front());
    QObject *object = findWindow(window);
    // Only writes are skipped: reading a key of a window not yet made still fails.
    if (!object && write && deferredWindows().contains(window)) {
        return; // applied when the window is made
    }
    if (!object) {
        fail("Window \"" + path.front() + "\" does not exist");
    }
    std::size_t i = 1;
    // The last element is always the property, so both loops stop before it. For
    // "MainFrm.FileNewItem.Caption", FileNewItem is found as an action the main window owns, and
    // Caption becomes its text.
    for (; i + 1 < path.size(); ++i) {
        QObject *child = findComponent(object, path[i]);
        if (!child) {
            break;
        }
        object = child;
    }
    Target target{object, nullptr, nullptr, -1, nullptr};
    // Once an element is not a component, every later element up to the property is read as an
    // indexed property.
    for (; i + 1 < path.size(); ++i) {
        target = objectProperty(target, path[i]);
    }
    access(target, path.back(), read, write);
}

std::vector<std::string> splitKey(const QString &key)
{
    std::vector<std::string> path;
    // Empty parts are kept, so "A..B" yields an empty middle element.
    for (const QString &part : key.split(QLatin1Char('.'))) {
        path.push_back(part.toStdString());
    }
    return path;
}

} // namespace

void applyLanguageLines(const std::vector<LanguageLine> &lines)
{
    // Stops at the first failing line; the lines before it stay applied.
    for (const LanguageLine &line : lines) {
        try {
            const QString value = QString::fromStdString(line.value);
            walk(line.path, nullptr, &value);
        } catch (const LanguageError &e) {
            throw LanguageError("Line " + std::to_string(line.lineNumber) + ": " + e.what());
        }
    }
}

void deferWindow(const QString &objectName)
{
    // A name is listed once however often it is deferred.
    if (!deferredWindows().contains(objectName)) {
        deferredWindows() << objectName;
    }
}

void applyLanguageFile(const std::filesystem::path &file)
{
    applyLanguageLines(readLanguageFile(file));
}

QString languageValue(const QString &key)
{
    QString value;
    walk(splitKey(key), &value, nullptr);
    return value;
}

} // namespace atelion
