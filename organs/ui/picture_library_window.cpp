/*
 * Runs the picture library window: a list of the library's rows, a scrollable preview with note
 * and size lines, a column of commands, and a hidden flip panel. Rows are read on the GUI thread
 * and decoded on a worker through run(), which keeps at most one job pending; the watcher's
 * finished signal calls workFinished, which runs the stored continuation. A generation counter
 * drops previews that were overtaken by a newer selection. Edits work on a copy of the shown
 * picture and pass through acceptEdited, which previews the result and keeps it only on
 * confirmation. Every library change ends in refillList, which emits libraryChanged.
 */
#include "organs/ui/picture_library_window.h"

#include "organs/ui/picture_resize_window.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/image_ops.h"
#include "ui/long_work_dialog.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"
#include "ui/wait_cursor.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace atelion {

// The preview: the picture at its own size (painted straight from memory, so a large one costs
// only what is on the screen), or the placeholder text.
class PicturePreviewView : public QWidget
{
public:
    using QWidget::QWidget;

    // Resizing the widget to the image lets the enclosing scroll area scroll over the full
    // picture; a null image shrinks it to the placeholder size so the text has room.
    void setImage(const QImage &image)
    {
        m_image = image;
        resize(m_image.isNull() ? kPlaceholderSize : m_image.size());
        update();
    }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (m_image.isNull()) {
            painter.fillRect(rect(), Qt::white);
            painter.drawText(
                rect(), Qt::AlignCenter | Qt::TextWordWrap,
                uiText("图形库中已经不存在该图片 ！", "Not exist in the graphic library!"));
            return;
        }
        // Source and target rectangles are equal because the picture is drawn 1:1, so only the
        // exposed part is copied.
        painter.drawImage(event->rect(), m_image, event->rect());
    }

private:
    static constexpr QSize kPlaceholderSize{240, 120};
    QImage m_image;
};

// Filled on the worker and handed by reference to the continuation on the GUI thread; when the
// work threw, only error is set and the rest keeps its defaults.
struct TMetaFileFrm::Decoded
{
    std::optional<RgbImage> picture;
    QImage image; // the picture's screen pixels
    std::string note;
    std::string sizeLine;
    long long id = -1; // the row added or replaced
    QString error;     // the refusal to show; empty when the work succeeded
};

namespace {

// showEvent raises the window this many pixels above the screen centre.
constexpr int kAboveCentre = 50;
const char *const kPictureFilter = "All (*.jpg *.bmp);;JPEG Image File (*.jpg);;Bitmaps (*.bmp)";

// QString::toStdString gives UTF-8, so the path is built from the UTF-8 bytes of the name.
std::filesystem::path toPath(const QString &s)
{
    return std::filesystem::path(s.toStdString());
}

// Screen pixels of a decoded picture, made on the worker thread.
QImage screenImage(const RgbImage &picture)
{
    // The rgb buffer is read as tightly packed R, G, B bytes, three per pixel with no row padding.
    // A 2×2 picture therefore consumes 12 bytes, and p is never realigned at row ends.
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    const std::uint8_t *p = picture.rgb.data();
    for (int y = 0; y < picture.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x, p += 3) {
            line[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    return image;
}

// The user text depends on the exception's type. A PictureLibraryError carries a message that is
// passed through uiText. A FileError gets a "cannot be read" prefix before what(). Any other
// exception shows what() alone.
QString messageOf(const std::exception &e)
{
    if (const auto *refusal = dynamic_cast<const PictureLibraryError *>(&e)) {
        return uiText(refusal->message);
    }
    if (dynamic_cast<const FileError *>(&e)) {
        return uiText("文件无法读取: ", "The file cannot be read: ") + QString::fromUtf8(e.what());
    }
    return QString::fromUtf8(e.what());
}

// The object name set here is what buildCommands later uses to find the button with findChild.
QPushButton *commandButton(const char *name, const char *text, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString withoutExtension(const QString &name)
{
    // dot > 0 keeps a name that starts with its only dot whole, so ".bmp" stays ".bmp", while
    // "a.b.jpg" becomes "a.b".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

TMetaFileFrm::TMetaFileFrm(PictureLibrary &library, QWidget *parent)
    : QDialog(parent), m_library(library)
{
    setObjectName(QStringLiteral("MetaFileFrm"));
    setWindowTitle(QStringLiteral("图形库"));
    // The list is built before the flip panel and commands exist, but nothing is selected yet, so
    // rowSelected, which touches m_flipPanel, cannot run this early.
    buildList();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_view = new PicturePreviewView;
    m_view->setObjectName(QStringLiteral("PreviewImage"));
    scroll->setWidget(m_view);
    scroll->setMinimumSize(360, 280);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("NoteEdit"));
    m_note->setReadOnly(true);
    m_size = new QLineEdit(this);
    m_size->setObjectName(QStringLiteral("SizeEdit"));
    m_size->setReadOnly(true);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(scroll, 1);
    previewColumn->addWidget(m_note);
    previewColumn->addWidget(m_size);
    m_flipPanel = buildFlipPanel();
    previewColumn->addWidget(m_flipPanel);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(previewColumn, 1);
    m_commands = buildCommands();
    layout->addWidget(m_commands);
    // This connection is the only route by which worker results reach the GUI thread.
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &TMetaFileFrm::workFinished);
    // This default asks with a Qt input dialog; a cancelled dialog returns an empty string, which
    // acceptEdited treats as declining.
    askName = [this](const QString &proposed) {
        return QInputDialog::getText(this, uiText("请输入新的图名 ", "Please enter a new name"),
                                     uiText("新图片名称 ", "New picture name "), QLineEdit::Normal,
                                     proposed);
    };
    resize(900, 520);
}

TMetaFileFrm::~TMetaFileFrm()
{
    // Waiting keeps a running worker from outliving the window and the library reference it
    // captured; the pending continuation is not run.
    m_watcher.waitForFinished();
}

void TMetaFileFrm::buildList()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setMinimumWidth(220);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 60);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TMetaFileFrm::rowSelected);
}

QWidget *TMetaFileFrm::buildCommands()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(panel);
    // Labels are fixed Chinese texts; retranslate does not touch them.
    const std::pair<const char *, const char *> buttons[] = {
        {"AddButton", " 添加...   "},
        {"GalleryAddButton", "由图库添加..."},
        {"DeleteButton", "删除..."},
        {"ReplaceButton", "替换..."},
        {"ExportButton", "导出..."},
        {"GalleryExportButton", "导出到图库..."},
        {"ConvertButton", "BMP<=>JPG ..."},
        {"InvertButton", " 色彩对换  "},
        {"FlipButton", "翻转/旋转"},
        {"StretchButton", "拉伸..."},
        {"PaintButton", "画图"},
        {"CompactButton", "压缩图库"}};
    for (const auto &[name, text] : buttons) {
        column->addWidget(commandButton(name, text, panel));
    }
    column->addStretch();
    QPushButton *ok = commandButton("OkButton", "确定(&Y)", panel);
    QPushButton *cancel = commandButton("CancelButton", "取消(&N)", panel);
    column->addWidget(ok);
    column->addWidget(cancel);
    // Looks each button up by the object name that commandButton gave it.
    const auto on = [panel](const char *name) {
        return panel->findChild<QPushButton *>(QString::fromLatin1(name));
    };
    m_compact = on("CompactButton");
    connect(on("AddButton"), &QPushButton::clicked, this, [this] { addPicture(false); });
    connect(on("GalleryAddButton"), &QPushButton::clicked, this, [this] { addPicture(true); });
    connect(on("DeleteButton"), &QPushButton::clicked, this, &TMetaFileFrm::deletePicture);
    connect(on("ReplaceButton"), &QPushButton::clicked, this, &TMetaFileFrm::replacePicture);
    connect(on("ExportButton"), &QPushButton::clicked, this, [this] { exportPicture(false); });
    connect(on("GalleryExportButton"), &QPushButton::clicked, this,
            [this] { exportPicture(true); });
    connect(on("ConvertButton"), &QPushButton::clicked, this, &TMetaFileFrm::convertPicture);
    connect(on("InvertButton"), &QPushButton::clicked, this, &TMetaFileFrm::invertColours);
    connect(on("FlipButton"), &QPushButton::clicked, this, &TMetaFileFrm::openFlipPanel);
    connect(on("StretchButton"), &QPushButton::clicked, this, &TMetaFileFrm::stretchPicture);
    connect(on("PaintButton"), &QPushButton::clicked, this, [this] {
        // startPaint is empty unless someone sets it, and then the button does nothing.
        if (startPaint) {
            startPaint();
        }
    });
    connect(m_compact, &QPushButton::clicked, this, &TMetaFileFrm::compactLibrary);
    connect(ok, &QPushButton::clicked, this, &TMetaFileFrm::accept);
    connect(cancel, &QPushButton::clicked, this, &TMetaFileFrm::reject);
    return panel;
}

QFrame *TMetaFileFrm::buildFlipPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FlipPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(panel);
    m_flipOptions = new QButtonGroup(panel);
    // The order gives the radio buttons ids 0, 1 and 2, which flipOrRotate uses as indexes into
    // its operation table.
    const std::pair<const char *, const char *> options[] = {{"FlipHorizontalRadio", "水平翻转"},
                                                             {"FlipVerticalRadio", "垂直翻转"},
                                                             {"RotateRadio", "旋转90度"}};
    int id = 0;
    for (const auto &[name, text] : options) {
        auto *b = new QRadioButton(QString::fromUtf8(text), panel);
        b->setObjectName(QString::fromLatin1(name));
        m_flipOptions->addButton(b, id++);
        row->addWidget(b);
    }
    QPushButton *ok = commandButton("FlipOkButton", "确定", panel);
    QPushButton *cancel = commandButton("FlipCancelButton", "取消", panel);
    row->addWidget(ok);
    row->addWidget(cancel);
    // checkedId is -1 when no radio is checked; flipOrRotate ignores out-of-range options.
    connect(ok, &QPushButton::clicked, this, [this] { flipOrRotate(m_flipOptions->checkedId()); });
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    panel->hide();
    return panel;
}

void TMetaFileFrm::retranslate()
{
    // Headers are composed in the interface language of the moment; the view is repainted so its
    // placeholder text follows the language too.
    m_list->setHeaderLabels({QStringLiteral("  ID"), uiText("图片名称", "Picture name")});
    m_view->update();
}

void TMetaFileFrm::showEvent(QShowEvent *event)
{
    retranslate();
    // Refilling with m_chosen preselects the number set by setChosenPicture, and its preview
    // starts decoding.
    refillList(m_chosen);
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Positioning happens after the base showEvent, so rect() already has the shown size.
        move(area.center() - rect().center() - QPoint(0, kAboveCentre));
    }
}

// The list is refilled after every change of the library (add, replace, delete, convert,
// accept, compact): what depends on the library's content learns of it here.
void TMetaFileFrm::refillList(long long select)
{
    // Emitted on every refill, including the one in showEvent, before the rows are rebuilt.
    emit libraryChanged();
    // Without the blocker, clear and setCurrentItem would each fire rowSelected; the one call at
    // the end handles the final selection.
    const QSignalBlocker block(m_list);
    m_list->clear();
    QTreeWidgetItem *chosen = nullptr;
    for (const ListedPicture &p : m_library.list()) {
        auto *item = new QTreeWidgetItem(m_list, {QString::number(p.id), fromGbk(p.fileName)});
        // The number travels in UserRole; rowSelected and addPictureFile read it back from there.
        item->setData(0, Qt::UserRole, p.id);
        if (p.id == select) {
            chosen = item;
        }
    }
    // When no row has the number, as with -1, nothing is made current. After clear, the selection
    // is then empty, so rowSelected sets m_selected to -1 and clears the preview.
    if (chosen) {
        m_list->setCurrentItem(chosen);
    }
    rowSelected();
}

void TMetaFileFrm::selectPicture(long long id)
{
    refillList(id);
}

void TMetaFileFrm::rowSelected()
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedItems();
    m_selected = rows.isEmpty() ? -1 : rows.front()->data(0, Qt::UserRole).toLongLong();
    // Hiding the panel on every selection change keeps it from acting on a picture other than the
    // one it was opened for.
    m_flipPanel->hide();
    if (m_selected < 0) {
        clearPreview();
        return;
    }
    showStored(m_selected);
}

void TMetaFileFrm::clearPreview()
{
    // showStored compares this counter when its decode lands; bumping it here makes any earlier
    // result stale.
    ++m_generation; // a picture still being decoded is no longer wanted
    m_picture.reset();
    m_view->setImage({});
    m_note->clear();
    m_size->clear();
}

void TMetaFileFrm::showPreview(RgbImage picture)
{
    // The conversion happens on the GUI thread; this path serves edited pictures that are not
    // stored yet.
    m_view->setImage(screenImage(picture));
    m_picture = std::move(picture);
}

// Reads the row here and decodes it on the worker thread.
void TMetaFileFrm::showStored(long long id)
{
    std::optional<PictureRow> row;
    try {
        // A failed read clears the preview before showing the message, so the previously shown
        // picture does not stay up.
        row = m_library.row(id);
    } catch (const std::exception &e) {
        clearPreview();
        showMessage(this, messageOf(e));
        return;
    }
    // Clearing before capturing the generation discards any decode that is still running for an
    // earlier row.
    clearPreview();
    if (!row) {
        showMessage(this, uiText("该图片已经不存在 ！", "The picture does not already exist!"));
        return;
    }
    const quint64 generation = m_generation;
    run(
        [row = std::move(*row)] {
            PicturePreview preview = previewOf(row);
            Decoded d;
            d.note = preview.note;
            d.sizeLine = preview.sizeLine;
            // A row without a decodable image shows only its note and size line; the view keeps
            // the placeholder set by clearPreview.
            if (preview.image) {
                d.image = screenImage(*preview.image);
                d.picture = std::move(preview.image);
            }
            return d;
        },
        [this, generation](Decoded &d) {
            // Dropped when another selection, or any clear, happened while this row was decoding.
            if (generation != m_generation) {
                return;
            }
            if (!d.error.isEmpty()) {
                showMessage(this, d.error);
                return;
            }
            showDecoded(d);
        });
}

void TMetaFileFrm::showDecoded(Decoded &d)
{
    m_note->setText(fromGbk(d.note));
    m_size->setText(QString::fromStdString(d.sizeLine));
    m_picture = std::move(d.picture);
    m_view->setImage(d.image);
}

// Keeps one job at a time. If one is pending, it blocks until the worker ends and runs that job's
// continuation first, so m_finish is never overwritten. The result lives in a shared_ptr held by
// both the worker and the continuation.
void TMetaFileFrm::run(std::function<Decoded()> work, std::function<void(Decoded &)> done,
                       bool usesLibrary)
{
    if (busy()) {
        m_watcher.waitForFinished();
        workFinished();
    }
    auto result = std::make_shared<Decoded>();
    m_finish = [this, result, done = std::move(done), usesLibrary] {
        // libraryInUse(false) is emitted before done runs, so a refillList inside done can use the
        // library again.
        if (usesLibrary) {
            emit libraryInUse(false);
        }
        done(*result);
    };
    setBusy(true);
    if (usesLibrary) {
        emit libraryInUse(true);
    }
    // An exception from the work is caught on the worker and becomes error text; result then holds
    // only that error.
    m_watcher.setFuture(QtConcurrent::run([result, work = std::move(work)] {
        try {
            *result = work();
        } catch (const std::exception &e) {
            result->error = messageOf(e);
        }
    }));
}

// Reached from the watcher's signal or directly from run; the empty check makes a second arrival
// for the same job do nothing.
void TMetaFileFrm::workFinished()
{
    if (!m_finish) {
        return;
    }
    setBusy(false);
    // m_finish is moved out and cleared before finish runs, so busy() is false inside it. A
    // continuation that reaches refillList, rowSelected and showStored can then start a new run
    // without waiting on itself.
    const std::function<void()> finish = std::move(m_finish);
    m_finish = nullptr;
    finish();
    // Emitted after every continuation, including refused and stale ones.
    emit pictureWorkDone();
}

bool TMetaFileFrm::busy() const
{
    return m_finish != nullptr;
}

void TMetaFileFrm::setBusy(bool busy)
{
    // OK and Cancel sit inside the command panel and are disabled too; accept and reject still
    // check busy() for other routes, such as the Escape key.
    m_commands->setEnabled(!busy);
    m_list->setEnabled(!busy);
}

void TMetaFileFrm::addPicture(bool fromGallery)
{
    // The gallery variant starts the file chooser at a sample file in the data directory's Gallery
    // folder.
    const QString start =
        fromGallery ? QString::fromStdString((dataDir() / "Gallery" / "Bicycle.bmp").string())
                    : QString();
    const QString file = chooseFile(this, {false, uiText("添加图片:", "Add a picture:"),
                                           QString::fromLatin1(kPictureFilter), start});
    if (!file.isEmpty()) {
        addPictureFile(file);
    }
}

// Reading, decoding and storing all happen on the worker thread: a large picture costs the
// window nothing but showing the result.
void TMetaFileFrm::addPictureFile(const QString &file)
{
    // Runs with usesLibrary set, so libraryInUse brackets the add that happens on the worker.
    run(
        [path = toPath(file), &library = m_library] {
            PreparedPicture prepared = preparePicture(path);
            Decoded d;
            d.note = prepared.name;
            // The size line is built from the decoded width and height and the encoded byte count.
            d.sizeLine =
                pictureSizeLine(prepared.image.width, prepared.image.height, prepared.bytes.size());
            d.image = screenImage(prepared.image);
            d.picture = std::move(prepared.image);
            d.id = library.add(std::move(prepared));
            return d;
        },
        [this](Decoded &d) {
            if (!d.error.isEmpty()) {
                showMessage(this, d.error);
                return;
            }
            // The new row is the last one; its picture is already decoded.
            refillList(-1);
            const QSignalBlocker block(m_list);
            // topLevelItem(-1) is null for an empty list, so nothing is selected in that case.
            if (QTreeWidgetItem *last = m_list->topLevelItem(m_list->topLevelItemCount() - 1)) {
                m_list->setCurrentItem(last);
                m_selected = last->data(0, Qt::UserRole).toLongLong();
            }
            showDecoded(d);
        },
        true);
}

bool TMetaFileFrm::requireEditable()
{
    // Any number not above kSystemPictureId is refused with the system library message.
    if (m_selected <= kSystemPictureId) {
        showMessage(this, uiText("0 是系统保留库 ！", "0 Is reserved for the system library!"));
        return false;
    }
    return true;
}

void TMetaFileFrm::replacePicture()
{
    if (!requireEditable()) {
        return;
    }
    const QString file = chooseFile(this, {false, uiText("添加图片:", "Add a picture:"),
                                           QString::fromLatin1(kPictureFilter), QString()});
    if (file.isEmpty()) {
        return;
    }
    // The number is copied now because the continuation runs later, after refills that change
    // m_selected.
    const long long id = m_selected;
    run(
        [path = toPath(file), &library = m_library, id] {
            PreparedPicture prepared = preparePicture(path);
            library.replace(id, prepared);
            Decoded d;
            d.id = id;
            return d;
        },
        [this, id](Decoded &d) {
            // The list is refilled and the row reselected even after a refusal.
            if (!d.error.isEmpty()) {
                showMessage(this, d.error);
            }
            refillList(id);
        },
        true);
}

void TMetaFileFrm::deletePicture()
{
    // The same guard as requireEditable, written out here.
    if (m_selected <= kSystemPictureId) {
        showMessage(this, uiText("0 是系统保留库 ！", "0 is reserved for the system library!"));
        return;
    }
    if (showMessage(this, uiText("你确定删除 ？", "Are you sure Delete?"), MessageIcon::Warning,
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    try {
        m_library.remove(m_selected);
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
    }
    // Refilling with -1 leaves nothing selected, whether or not remove threw.
    refillList(-1);
}

void TMetaFileFrm::exportPicture(bool toGallery)
{
    // Only a missing selection is refused here; reserved system pictures can still be exported.
    if (m_selected < 0) {
        showMessage(this, uiText("请先选择一个图片 ！", "Please select a picture first!"));
        return;
    }
    std::optional<PictureRow> row;
    try {
        row = m_library.row(m_selected);
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
        return;
    }
    if (!row) {
        showMessage(this, uiText("该图片已经不存在 ！", "The picture does not already exist!"));
        return;
    }
    const QString ext = QString::fromStdString(row->ext);
    // The proposal is the gallery folder plus the note without its extension; the filter is built
    // from the row's ext, so an ext of ".jpg" gives "*.jpg (*.jpg)".
    const QString proposed = toGallery ? QString::fromStdString((dataDir() / "Gallery").string()) +
                                             QLatin1Char('/') + withoutExtension(fromGbk(row->note))
                                       : QString();
    const QString file = chooseFile(this, {true, uiText("Save picture as:", "Save picture as:"),
                                           QStringLiteral("*%1 (*%1)").arg(ext), proposed});
    if (file.isEmpty()) {
        return;
    }
    try {
        // The export runs synchronously on the GUI thread.
        m_library.exportPicture(m_selected, toPath(file));
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
    }
}

void TMetaFileFrm::convertPicture()
{
    if (!requireEditable()) {
        return;
    }
    // Every question conversionFor returns must be answered Yes; the first No stops the conversion
    // before the library is touched.
    const Conversion c = conversionFor(toGbk(m_note->text()));
    for (const Message &question : c.questions) {
        if (showMessage(this, uiText(question), MessageIcon::Warning, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            return;
        }
    }
    const long long id = m_selected;
    try {
        // The wait cursor lasts for the scope of the conversion only.
        const WaitCursor wait;
        m_library.convert(id);
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
    }
    refillList(id);
}

void TMetaFileFrm::invertColours()
{
    // Edits need a decoded picture; there is none when the row had no image, when nothing is
    // selected, or while a decode is pending.
    if (!m_picture) {
        return;
    }
    // The edit is made on a copy. acceptEdited shows it in place of m_picture, and if the user
    // declines, showStored reloads the stored one.
    RgbImage edited = *m_picture;
    pReverseColor(edited);
    acceptEdited(std::move(edited));
}

void TMetaFileFrm::openFlipPanel()
{
    if (!m_picture) {
        return;
    }
    // Preselecting option 0 means the panel's OK never sends -1 from this path.
    m_flipOptions->button(0)->setChecked(true);
    m_flipPanel->show();
}

void TMetaFileFrm::flipOrRotate(int option)
{
    m_flipPanel->hide();
    if (!m_picture) {
        return;
    }
    RgbImage edited = *m_picture;
    using Operation = void (*)(RgbImage &);
    // The table is indexed by the radio ids set in buildFlipPanel.
    constexpr Operation kOperations[] = {pHorizontalExchange, pVerticalExchange, pCircumgyrate90};
    if (option < 0 || option >= static_cast<int>(std::size(kOperations))) {
        return;
    }
    kOperations[option](edited);
    acceptEdited(std::move(edited));
}

void TMetaFileFrm::stretchPicture()
{
    if (!m_picture) {
        return;
    }
    // The stretch dialog starts from the current size; anything but Accepted leaves the picture
    // untouched.
    TBmpExtendFrm sizes(this);
    sizes.load(m_picture->width, m_picture->height);
    if (runDialog(sizes) != QDialog::Accepted) {
        return;
    }
    try {
        acceptEdited(
            atelion::stretchPicture(*m_picture, sizes.chosenWidth(), sizes.chosenHeight()));
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
    }
}

// Shows an edited picture and keeps it under a new name only when the user accepts it.
void TMetaFileFrm::acceptEdited(RgbImage edited)
{
    // The number is captured before the questions; showStored and acceptAndRename act on it even
    // if the selection changes meanwhile.
    const long long id = m_selected;
    // The edit is shown before the question, and m_picture is replaced by it.
    showPreview(edited);
    const bool keep =
        showMessage(this,
                    uiText("观看转换后之图,(是)接受/(否)舍弃 ？",
                           "Watch after conversion chart, (Y)accept/(N)to abandon?"),
                    MessageIcon::Warning, MessageButtons::YesNo) == MessageAnswer::Yes;
    // A name is asked for only after Yes. A blank or cancelled name is handled like No: the stored
    // picture is decoded and shown again.
    const QString name = keep ? askName(withoutExtension(m_note->text())) : QString();
    if (name.trimmed().isEmpty()) {
        showStored(id);
        return;
    }
    try {
        const WaitCursor wait;
        // The trimmed name is converted to GBK before it is handed to the library together with
        // the edited picture.
        m_library.acceptAndRename(id, edited, toGbk(name.trimmed()));
    } catch (const std::exception &e) {
        showMessage(this, messageOf(e));
    }
    refillList(id);
}

void TMetaFileFrm::compactLibrary()
{
    // The button text marks the compaction in progress and is restored in the continuation.
    m_compact->setText(uiText("请等待...", "Please wait ..."));
    // Compaction copies the whole library file: on the worker, with a progress window when it
    // takes longer than half a second.
    QPointer<QProgressDialog> progress =
        longWorkDialog(this, uiText("正在压缩图库...", "Compacting the picture library..."));
    run(
        [&library = m_library] {
            library.compact();
            // Only the error field of this result matters to the continuation.
            return Decoded{};
        },
        [this, progress](Decoded &d) {
            if (progress) {
                progress->close();
            }
            m_compact->setText(uiText("压缩图库", "Compression Library"));
            if (!d.error.isEmpty()) {
                showMessage(this, d.error);
            }
            // Refilling with m_selected keeps the same row selected after compaction.
            refillList(m_selected);
        },
        true);
}

QString TMetaFileFrm::noteText() const
{
    return m_note->text();
}

QString TMetaFileFrm::sizeText() const
{
    return m_size->text();
}

void TMetaFileFrm::accept()
{
    if (busy()) {
        return;
    }
    // The selected number becomes the chosen one, -1 when no row is selected.
    m_chosen = m_selected;
    QDialog::accept();
}

void TMetaFileFrm::reject()
{
    if (busy()) {
        return; // the picture being read lands first
    }
    QDialog::reject();
}

} // namespace atelion
