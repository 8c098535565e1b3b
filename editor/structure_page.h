#pragma once

#include "editor/editor_state.h"
#include "model/page_store.h"
#include "model/project_editor.h"
#include "model/project_observer.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class QMenu;
class QAction;

// One page opened for editing: the page canvas at (5, 5) inside a 5-pixel margin. The page
// record stays in the store; the window keeps display state only and redraws when the project
// editor reports a change of its page.
namespace atelion {

class PageCanvas;

class TStructureP : public QWidget, private ProjectObserver
{
    Q_OBJECT
public:
    static constexpr int kCanvasOffset = 5;
    // Larger pages than this are refused: no panel comes near it and the canvas would not fit.
    static constexpr int kMaxPageSide = 4096;

    // `FormCreate` for `CurrentPage`. Returns nullptr (after the "too many windows" box) when
    // the window cannot be made.
    static TStructureP *FormCreate(ProjectEditor &project, EditorState &state, QWidget *parent);
    ~TStructureP() override;

    int pageNumber() const { return m_page; }
    QString caption() const { return windowTitle(); }
    Size pageSize() const { return m_size; }
    QColor backgroundColour() const { return m_background; }
    QRect moveBounds() const { return m_moveBounds; }
    const QImage &canvasImage() const;
    PageCanvas *canvas() const { return m_canvas; }

    // Paints background, border and grid; recomputes the move bounds.
    void StructureGridding();
    // The window became the active editor: it takes the page's undo snapshot.
    void activate();
    // PageRefresh: draws the whole page again from its record (after undo and redo).
    void PageRefresh();
    // Clears any selection.
    void deselectAll();
    // Selects the organ of `slot` as a click on it would (after paste and lookup).
    void selectOrgan(int slot);
    // Re-reads the caption texts of the context menus for the interface language.
    void retranslate();

    // Caption of page `page`: number text + ":" + name.
    static QString captionOf(const PageStore &store, int page);

signals:
    void activated(int page, const QString &caption);
    void pointerMoved(int x, int y);
    void pageAttributesRequested();
    void pasteRequested();
    // From the organ context menu; the main window's clipboard and tool commands act on the
    // selection in the editor state.
    void cutRequested();
    void copyRequested();
    void sendToBackRequested();
    void multipleCopyRequested();
    void registerLookupRequested();
    void batchModifyRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TStructureP(ProjectEditor &project, EditorState &state, int page, Size size, QWidget *parent);
    void pageChanged(int page, unsigned flags) override;
    void buildPageMenu();

    ProjectEditor &m_project;
    EditorState &m_state;
    int m_page;
    Size m_size;
    QColor m_background;
    QRect m_moveBounds;
    PageCanvas *m_canvas = nullptr;
    QMenu *m_pageMenu = nullptr;
    QAction *m_attrAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_lookupAction = nullptr;
    QAction *m_batchAction = nullptr;
};

} // namespace atelion
