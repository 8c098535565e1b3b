/*
 * A page editor window. FormCreate validates the page and builds the window. The constructor
 * creates menus, canvas and overlay shapes, repairs organ geometry, draws every preview, and then
 * registers with the project for change notices. pageChanged and settingsChanged route record
 * changes to syncWithRecord. It compares each slot's drawnState snapshot with the one kept in
 * m_drawn and redraws only changed slots. m_syncing and m_resync make a change that arrives
 * mid-sync repeat the pass instead of re-entering it. The window installs event filters on its
 * child controls.
 */
#include "editor/structure_page.h"

#include "editor/organ_render.h"
#include "editor/page_background.h"
#include "editor/page_canvas.h"
#include "editor/page_shapes.h"
#include "model/panel_text_language.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QMenu>
#include <QPalette>

#include <cstring>

namespace atelion {
namespace {

// The columns a preview is drawn from besides the position (which only moves it).
template <typename T>
void appendEntry(std::vector<std::uint8_t> &out, const PageStore &store, int page, Column<T> column,
                 int slot)
{
    // The value's raw bytes are appended, so snapshots compare byte for byte.
    const T value = store.get(page, column, slot);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void appendText(std::vector<std::uint8_t> &out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
    // The terminator separates texts, so "ab" + "c" and "a" + "bc" give different snapshots.
    out.push_back(0);
}

} // namespace

TStructureP *TStructureP::FormCreate(ProjectEditor &project, EditorState &state, QWidget *parent)
{
    const PageStore &store = project.store();
    const int page = state.CurrentPage;
    TStructureP *window = nullptr;
    // Any exception here, including a failed allocation, ends in the same message and a nullptr
    // result.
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
        // paintPageBackground returns a null image when the canvas cannot be allocated.
        if (window->canvasImage().isNull()) {
            throw std::runtime_error("no memory for the canvas");
        }
        return window;
    } catch (const std::exception &) {
        // The window may have been partly built. Deleting it also runs the destructor, which
        // removes the observer.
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
    // buildPageMenu must run first, because buildOrganMenu calls retranslate, which sets the page
    // menu's texts too.
    buildPageMenu();
    buildOrganMenu();

    m_canvas = new PageCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Image1"));
    // Every child position is in window coordinates, with the page drawn kCanvasOffset in on each
    // side.
    m_canvas->move(kCanvasOffset, kCanvasOffset);
    m_canvas->installEventFilter(this);
    const QSize client(size.width + 2 * kCanvasOffset, size.height + 2 * kCanvasOffset);
    setMinimumSize(client);
    resize(client);
    m_state.DisplayWidth = size.width;
    m_state.DisplayHeight = size.height;
    // This needs m_canvas and m_size, so it comes after both are set.
    StructureGridding();
    setWindowTitle(captionOf(project.store(), page));
    // The shapes must exist before the first sync, because drawSlot tests m_frame and
    // OrganEstablish raises m_handles.
    buildShapes();

    clampAllOnOpening();
    m_textLanguage = panelTextLanguage(project.store());
    // BulkRefresh stops drawSlot from placing the selection frame while every slot is drawn.
    m_state.BulkRefresh = true;
    syncWithRecord(true);
    m_state.BulkRefresh = false;
    // Set only after the first sync, so that pass skips the selection-following step.
    m_opened = true;
    // The window registers last, so a notice sent by the repair commit above does not reach this
    // half-built window.
    m_project.addObserver(this);

    connect(m_canvas, &PageCanvas::pointerMoved, this, &TStructureP::pointerMoved);
    connect(m_canvas, &PageCanvas::doubleClicked, this, &TStructureP::pageAttributesRequested);
}

TStructureP::~TStructureP()
{
    // Unregisters so the project no longer calls back into a deleted window.
    m_project.removeObserver(this);
}

void TStructureP::buildShapes()
{
    m_frame = new DottedFrame(this);
    m_frame->setObjectName(QStringLiteral("Shape1"));
    m_frame->hide();
    m_frame->installEventFilter(this);
    for (int i = 0; i < kHandleCount; ++i) {
        auto *handle = new SquareShape(this);
        handle->setObjectName(QStringLiteral("Shape%1").arg(i + 2));
        handle->installEventFilter(this);
        m_handles[i] = handle;
    }
    // Entries i and 7 - i share a cursor shape.
    static constexpr Qt::CursorShape cursors[kHandleCount] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeHorCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
    for (int i = 0; i < kHandleCount; ++i) {
        m_handles[i]->setCursor(cursors[i]);
    }
    m_groupFrame = new DottedFrame(this);
    m_groupFrame->setObjectName(QStringLiteral("AreaChecked"));
    m_groupFrame->hide();
    m_groupFrame->installEventFilter(this);
}

// Geometry outside the page is repaired when the page opens and written back, without an
// undo step of its own: the history starts from the repaired record.
void TStructureP::clampAllOnOpening()
{
    PageEdit edit = m_project.editPage(m_page);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (edit.store().organType(m_page, slot) != 0) {
            clampOrganToPage(edit.store(), m_page, slot, m_size);
        }
    }
    // An unchanged record commits nothing.
    if (edit.changed()) {
        edit.commit(page_change::Organs, UndoStep::Skip);
    }
}

void TStructureP::pageChanged(int page, unsigned flags)
{
    if (page != m_page) {
        return;
    }
    // Attribute changes, such as the page colour, repaint the canvas only.
    if (flags & page_change::Attributes) {
        StructureGridding();
    }
    if (flags & (page_change::Organs | page_change::History)) {
        // A notice arriving during a sync, for example from preparePreview, only marks the record
        // for another pass by the running loop.
        if (m_syncing) {
            m_resync = true;
            return;
        }
        syncWithRecord(false);
        if (flags & page_change::History) {
            // After an undo or redo, the old selection may no longer match the record, so it is
            // cleared.
            deselectAll();
        }
    }
}

// The previews show the panel's text language: a change of it in the working parameters
// redraws them.
void TStructureP::settingsChanged()
{
    const Language language = panelTextLanguage(m_project.store());
    // Comparing with the cached language avoids a full redraw for unrelated settings.
    if (language != m_textLanguage) {
        m_textLanguage = language;
        PageRefresh();
    }
}

OrganPreview *TStructureP::preview(int slot) const
{
    // Out-of-range slots, and slots without a preview, give nullptr.
    return slot >= 0 && slot < kSlotCount ? m_previews[slot] : nullptr;
}

std::vector<std::uint8_t> TStructureP::drawnState(int slot) const
{
    // The snapshot holds every column the preview is drawn from, except position. Equal snapshots
    // let syncWithRecord just move the preview.
    const PageStore &store = m_project.store();
    std::vector<std::uint8_t> out;
    out.reserve(256);
    appendEntry(out, store, m_page, col::OrganType, slot);
    appendEntry(out, store, m_page, col::OrganLocked, slot);
    appendEntry(out, store, m_page, col::OrganWidth, slot);
    appendEntry(out, store, m_page, col::OrganHeight, slot);
    appendEntry(out, store, m_page, col::OrganBackCol, slot);
    appendEntry(out, store, m_page, col::OrganFrontCol, slot);
    appendEntry(out, store, m_page, col::OrganAddress, slot);
    appendEntry(out, store, m_page, col::OrganOperand, slot);
    appendEntry(out, store, m_page, col::OrganOptionA, slot);
    appendEntry(out, store, m_page, col::OrganOptionB, slot);
    appendEntry(out, store, m_page, col::OrganOptionC, slot);
    appendEntry(out, store, m_page, col::OrganValueA, slot);
    appendEntry(out, store, m_page, col::OrganValueB, slot);
    appendEntry(out, store, m_page, col::OrganParamA, slot);
    appendEntry(out, store, m_page, col::OrganFormat, slot);
    appendEntry(out, store, m_page, col::OrganFlags, slot);
    appendEntry(out, store, m_page, col::OrganParamB, slot);
    appendEntry(out, store, m_page, col::OrganOptionD, slot);
    for (TextColumn c :
         {col::OrganText1, col::OrganText2, col::OrganShortText1, col::OrganShortText2}) {
        appendText(out, store.text(m_page, c, slot));
    }
    // There are two pool lists of poolListSize(slot) entries each. PoolIndex is dereferenced
    // without a check, so every index in that range must resolve.
    for (int list = 1; list <= 2; ++list) {
        for (int j = 1; j <= poolListSize(slot); ++j) {
            appendText(out, store.text(m_page, col::OrganTextPool, *PoolIndex(slot, list, j)));
        }
    }
    return out;
}

// Brings the previews in line with the record: new slots get controls, emptied slots lose
// them, and only slots whose drawn columns changed are drawn again; a slot that only moved is
// moved.
void TStructureP::syncWithRecord(bool redrawAll)
{
    // The loop repeats while pageChanged flagged a change during the pass. m_syncing stays set
    // throughout, so such notices never re-enter.
    m_syncing = true;
    do {
        m_resync = false;
        const PageStore &store = m_project.store();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (store.organType(m_page, slot) == 0) {
                removeSlot(slot);
                continue;
            }
            // A new slot, a forced redraw or a changed snapshot redraws the slot. Otherwise only
            // the position is updated.
            if (redrawAll || !m_previews[slot] || drawnState(slot) != m_drawn[slot]) {
                OrganEstablish(slot);
            } else {
                const OrganRect r = organRect(store, m_page, slot);
                m_previews[slot]->move(r.left, r.top);
            }
        }
    } while (m_resync);
    m_syncing = false;
    // Selection handling applies only to an opened window whose page is current.
    if (!m_opened || m_state.CurrentPage != m_page) {
        return;
    }
    // The selection follows its organ; a group keeps its frame and its markers follow.
    if (groupShown()) {
        placeMarkers();
    } else if (m_frame->isVisible() && m_state.SelectedSlot >= 0) {
        // If the selected organ's preview is gone, the selection is dropped instead of following
        // it.
        if (m_previews[m_state.SelectedSlot]) {
            selectOrgan(m_state.SelectedSlot);
        } else {
            deselectAll();
        }
    }
}

void TStructureP::OrganEstablish(int slot)
{
    // Changes committed by preparePreview are deferred through m_resync. The previous value is
    // restored, so a call from inside syncWithRecord leaves m_syncing set.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    preparePreview(m_project, m_page, slot);
    m_syncing = wasSyncing;
    OrganPreview *&preview = m_previews[slot];
    if (!preview) {
        preview = new OrganPreview(slot, this);
        preview->installEventFilter(this);
        // Previews lie in slot order: under the next occupied slot's preview.
        OrganPreview *above = nullptr;
        // The search finds the nearest higher slot with a preview. Example: with previews at slots
        // 3 and 7, a new slot 5 goes under 7.
        for (int next = slot + 1; next < kSlotCount && !above; ++next) {
            above = m_previews[next];
        }
        if (above) {
            preview->stackUnder(above);
        } else {
            // The topmost preview is still kept below the resize handles.
            preview->raise();
            for (SquareShape *handle : m_handles) {
                handle->raise();
            }
        }
        preview->show();
    }
    drawSlot(slot);
}

// The four markers of a slot are made the first time it joins a group: most organs never do,
// and a page of 200 opens faster without 800 hidden controls.
SquareShape *TStructureP::marker(int slot, int corner)
{
    SquareShape *&marker = m_markers[slot][corner];
    if (!marker) {
        marker = new SquareShape(this);
        // The slot is written as two uppercase hex digits. Example: slot 10, corner 2 gives
        // "OPd0A2".
        const QString hex = QString::number(slot, 16).toUpper().rightJustified(2, u'0');
        marker->setObjectName(QStringLiteral("OPd") + hex + QString::number(corner));
    }
    return marker;
}

void TStructureP::drawSlot(int slot)
{
    const PageStore &store = m_project.store();
    const OrganRect r = organRect(store, m_page, slot);
    const OrganDisplay display{m_textLanguage, m_state.bitDisplayOn, m_state.fontOptimisation,
                               uiLanguage()};
    OrganPreview *preview = m_previews[slot];
    preview->setGeometry(r.left, r.top, r.width, r.height);
    preview->setImage(renderOrgan(store, m_page, slot, display, m_state.pictures));
    // The snapshot is stored after drawing, so the next sync compares against what is shown now.
    m_drawn[slot] = drawnState(slot);
    if (!m_state.BulkRefresh && slot == m_state.SelectedSlot && m_frame->isVisible()) {
        // OrganPitchOn takes height before width.
        OrganPitchOn(r.left, r.top, r.height, r.width);
    }
}

void TStructureP::removeSlot(int slot)
{
    // A slot without a preview has nothing to remove.
    if (!m_previews[slot]) {
        return;
    }
    delete m_previews[slot];
    m_previews[slot] = nullptr;
    for (SquareShape *&marker : m_markers[slot]) {
        delete marker;
        marker = nullptr;
    }
    // An emptied snapshot can never equal a drawn one.
    m_drawn[slot].clear();
}

void TStructureP::PageRefresh()
{
    // A full redraw. BulkRefresh keeps drawSlot from moving the selection frame for each slot.
    StructureGridding();
    m_state.BulkRefresh = true;
    syncWithRecord(true);
    m_state.BulkRefresh = false;
}

QString TStructureP::captionOf(const PageStore &store, int page)
{
    return fromGbk(store.pageAttr(page, attr::Number)) + QLatin1Char(':') +
           fromGbk(store.pageAttr(page, attr::Name));
}

void TStructureP::renumber(int page)
{
    // Only the page number and title change. Later reads of the record use the new number.
    m_page = page;
    setWindowTitle(captionOf(m_project.store(), page));
}

void TStructureP::resizeCanvas(Size size)
{
    // Sizes outside the limits FormCreate accepts are ignored without notice.
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxPageSide ||
        size.height > kMaxPageSide) {
        return;
    }
    m_size = size;
    const QSize client(size.width + 2 * kCanvasOffset, size.height + 2 * kCanvasOffset);
    setMinimumSize(client);
    resize(client);
    m_state.DisplayWidth = size.width;
    m_state.DisplayHeight = size.height;
    PageRefresh();
}

const QImage &TStructureP::canvasImage() const
{
    return m_canvas->image();
}

void TStructureP::StructureGridding()
{
    const MoveBounds b = atelion::moveBounds(m_size);
    // The two points are corners of the movable area. QRect counts both corners as inside.
    m_moveBounds = QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom));
    const QColor window = palette().color(QPalette::Window);
    // A page without a valid colour attribute takes the window's palette colour.
    m_background =
        pageBackgroundColour(m_project.store().pageAttr(m_page, attr::Background), window);
    m_canvas->setImage(
        paintPageBackground(QSize(m_size.width, m_size.height), m_background, m_state.grid));
}

void TStructureP::activate()
{
    m_active = true;
    // Makes this page the shared current one before regridding, then clears the selection and
    // notifies the project and listeners.
    m_state.CurrentPage = m_page;
    StructureGridding();
    m_state.DisplayWidth = m_size.width;
    m_state.DisplayHeight = m_size.height;
    deselectAll();
    m_project.pageActivated(m_page);
    emit activated(m_page, caption());
}

void TStructureP::buildPageMenu()
{
    m_pageMenu = new QMenu(this);
    m_pageMenu->setObjectName(QStringLiteral("PopupMenu2"));
    // Texts are left empty here and filled in by retranslate.
    m_attrAction = m_pageMenu->addAction(QString(), this, &TStructureP::pageAttributesRequested);
    m_pasteAction = m_pageMenu->addAction(QString(), this, &TStructureP::pasteRequested);
    m_lookupAction = m_pageMenu->addAction(QString(), this, &TStructureP::registerLookupRequested);
    m_batchAction = m_pageMenu->addAction(QString(), this, &TStructureP::batchModifyRequested);
    m_shiftAction = m_pageMenu->addAction(QString(), this, &TStructureP::addressShiftRequested);
    // Paste stays disabled until setPasteEnabled turns it on.
    m_pasteAction->setEnabled(false);
}

void TStructureP::buildOrganMenu()
{
    m_organMenu = new QMenu(this);
    m_organMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_organAttr = m_organMenu->addAction(QString(), this, &TStructureP::Panel1DblClick);
    m_organLock = m_organMenu->addAction(QString(), this, &TStructureP::lockSelection);
    m_organBottom = m_organMenu->addAction(QString(), this, &TStructureP::sendToBackRequested);
    m_organCut = m_organMenu->addAction(QString(), this, &TStructureP::cutRequested);
    m_organCopy = m_organMenu->addAction(QString(), this, &TStructureP::copyRequested);
    m_organDelete = m_organMenu->addAction(QString(), this, &TStructureP::OrganDelete);
    m_organMulti = m_organMenu->addAction(QString(), this, &TStructureP::multipleCopyRequested);
    retranslate();
}

void TStructureP::setPasteEnabled(bool enabled)
{
    m_pasteAction->setEnabled(enabled);
}

void TStructureP::retranslate()
{
    m_attrAction->setText(uiText("属性(&A)", "Attribute(&A)"));
    m_pasteAction->setText(uiText("粘贴(&P)", "Paste(&P)"));
    m_lookupAction->setText(uiText("寄存器查找(&L)", "Register Search(&L)"));
    m_batchAction->setText(uiText("批量修改(&B)", "Bulk changes(&B)"));
    m_shiftAction->setText(uiText("地址平移(&H)...", "Shift addresses(&H)..."));
    m_organAttr->setText(uiText("属性(&A)", "Attribute(&A)"));
    m_organBottom->setText(uiText("移至底层(&M)", "Move to the bottom(&M)"));
    m_organCut->setText(uiText("剪切(&U)", "Shear(&S)"));
    m_organCopy->setText(uiText("复制(&C)", "Copy(&C)"));
    m_organDelete->setText(uiText("删除(&D)", "Delete(&D)"));
    m_organMulti->setText(uiText("多重复制(&I)...", "Multiple copy(&I)..."));
    // Runs after the texts are set, on the menus built above.
    followLockState();
}

} // namespace atelion
