#include "editor/structure_page.h"

#include "editor/page_background.h"
#include "editor/page_canvas.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>

namespace atelion {

TStructureP *TStructureP::FormCreate(ProjectEditor &project, EditorState &state, QWidget *parent)
{
    const PageStore &store = project.store();
    const int page = state.CurrentPage;
    TStructureP *window = nullptr;
    try {
        if (!store.IsPageUsed(page)) {
            throw std::runtime_error("page not in use");
        }
        const Size size = store.PageSize(page);
        if (size.width <= 0 || size.height <= 0 || size.width > kMaxPageSide ||
            size.height > kMaxPageSide) {
            throw std::runtime_error("page size out of range");
        }
        window = new TStructureP(project, state, page, size, parent);
        if (window->canvasImage().isNull()) {
            throw std::runtime_error("no memory for the canvas");
        }
        return window;
    } catch (const std::exception &) {
        delete window;
        showMessage(parent,
                    uiText("同时打开画面数不得太多 ！",
                           "At the same time, open the windows should not be too much!"),
                    MessageIcon::Information);
        return nullptr;
    }
}

TStructureP::TStructureP(ProjectEditor &project, EditorState &state, int page, Size size,
                         QWidget *parent)
    : QWidget(parent), m_project(project), m_state(state), m_page(page), m_size(size)
{
    setObjectName(QStringLiteral("StructureP"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    buildPageMenu();

    m_canvas = new PageCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Image1"));
    m_canvas->move(kCanvasOffset, kCanvasOffset);
    const QSize client(size.width + 2 * kCanvasOffset, size.height + 2 * kCanvasOffset);
    setMinimumSize(client);
    resize(client);
    m_state.DisplayWidth = size.width;
    m_state.DisplayHeight = size.height;
    StructureGridding();
    setWindowTitle(captionOf(project.store(), page));
    m_project.addObserver(this);
    // Organ previews are created here once placement exists (one per occupied slot).

    connect(m_canvas, &PageCanvas::pointerMoved, this, &TStructureP::pointerMoved);
    connect(m_canvas, &PageCanvas::doubleClicked, this, &TStructureP::pageAttributesRequested);
}

TStructureP::~TStructureP()
{
    m_project.removeObserver(this);
}

void TStructureP::pageChanged(int page, unsigned flags)
{
    if (page != m_page) {
        return;
    }
    if (flags & page_change::History) {
        PageRefresh();
    } else if (flags & page_change::Attributes) {
        StructureGridding();
    }
}

QString TStructureP::captionOf(const PageStore &store, int page)
{
    return fromGbk(store.pageAttr(page, attr::Number)) + QLatin1Char(':') +
           fromGbk(store.pageAttr(page, attr::Name));
}

const QImage &TStructureP::canvasImage() const
{
    return m_canvas->image();
}

void TStructureP::StructureGridding()
{
    const int left = kCanvasOffset;
    const int top = kCanvasOffset;
    m_moveBounds =
        QRect(QPoint(left + 1, top + 1), QPoint(left + m_size.width - 1, top + m_size.height - 1));
    const QColor window = palette().color(QPalette::Window);
    m_background =
        pageBackgroundColour(m_project.store().pageAttr(m_page, attr::Background), window);
    m_canvas->setImage(
        paintPageBackground(QSize(m_size.width, m_size.height), m_background, m_state.grid));
}

void TStructureP::activate()
{
    m_state.CurrentPage = m_page;
    StructureGridding();
    m_state.DisplayWidth = m_size.width;
    m_state.DisplayHeight = m_size.height;
    deselectAll();
    m_project.pageActivated(m_page);
    emit activated(m_page, caption());
}

void TStructureP::PageRefresh()
{
    // The organ previews are rebuilt here once they exist.
    StructureGridding();
    deselectAll();
}

void TStructureP::deselectAll()
{
    m_state.SelectedSlot = -1;
}

void TStructureP::selectOrgan(int slot)
{
    m_state.SelectedSlot = slot;
}

void TStructureP::buildPageMenu()
{
    m_pageMenu = new QMenu(this);
    m_pageMenu->setObjectName(QStringLiteral("PopupMenu2"));
    m_attrAction = m_pageMenu->addAction(QString(), this, &TStructureP::pageAttributesRequested);
    m_pasteAction = m_pageMenu->addAction(QString(), this, &TStructureP::pasteRequested);
    m_lookupAction = m_pageMenu->addAction(QString(), this, &TStructureP::registerLookupRequested);
    m_batchAction = m_pageMenu->addAction(QString(), this, &TStructureP::batchModifyRequested);
    m_pasteAction->setEnabled(false);
    retranslate();
}

void TStructureP::retranslate()
{
    m_attrAction->setText(uiText("属性(&A)", "Attribute(&A)"));
    m_pasteAction->setText(uiText("粘贴(&P)", "Paste(&P)"));
    m_lookupAction->setText(uiText("寄存器查找(&L)", "Register Search(&L)"));
    m_batchAction->setText(uiText("批量修改(&B)", "Bulk changes(&B)"));
}

void TStructureP::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_state.OrganTool = 0;
        deselectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TStructureP::contextMenuEvent(QContextMenuEvent *event)
{
    m_pageMenu->exec(event->globalPos());
}

} // namespace atelion
