#pragma once

#include <QScrollArea>

class QMdiSubWindow;

// A page editor inside its document window: scroll bars appear when the window is smaller than
// the page (tiled, or shrunk by the user), so every part of the canvas stays reachable.
namespace atelion {

class TStructureP;

class EditorScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit EditorScrollArea(TStructureP *editor, QWidget *parent = nullptr);

    TStructureP *editor() const;
    // The whole page: a document window opens as large as its page.
    QSize sizeHint() const override;

protected:
    // The document window's caption follows the editor's.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The page editor shown in a document window, or nullptr (no window, or not an editor).
TStructureP *editorIn(const QMdiSubWindow *window);

} // namespace atelion
