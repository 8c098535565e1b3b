#include "editor/editor_scroll_area.h"

#include "editor/structure_page.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace atelion {

EditorScrollArea::EditorScrollArea(TStructureP *editor, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("EditorScrollArea"));
    setFrameShape(QFrame::NoFrame);
    // The editor fills a window larger than its page, as it did without the scroll bars.
    setWidgetResizable(true);
    // Keys belong to the editor; the area must not take them for scrolling.
    setFocusPolicy(Qt::NoFocus);
    setWidget(editor);
    setWindowTitle(editor->caption());
    editor->installEventFilter(this);
}

bool EditorScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::WindowTitleChange) {
        setWindowTitle(editor()->caption());
    }
    return QScrollArea::eventFilter(watched, event);
}

TStructureP *EditorScrollArea::editor() const
{
    return qobject_cast<TStructureP *>(widget());
}

QSize EditorScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return widget() ? widget()->minimumSize() + QSize(frame, frame) : QScrollArea::sizeHint();
}

TStructureP *editorIn(const QMdiSubWindow *window)
{
    const auto *area = window ? qobject_cast<const EditorScrollArea *>(window->widget()) : nullptr;
    return area ? area->editor() : nullptr;
}

} // namespace atelion
