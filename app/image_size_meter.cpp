/*
 * A status bar label that estimates the project's download image size and shows it against
 * kMaxImageSize. It observes the project editor: page, settings and reload notices update the size
 * tracker, and each notice, like libraryChanged, restarts a single-shot idle timer, so a burst of
 * edits leads to one measurement once the editing pauses. recompute asks the project callback for
 * the open file, measures through the tracker, and keeps either the size or an error text.
 * retranslate then draws whichever it holds, so a language change can redraw without measuring
 * again.
 */
#include "app/image_size_meter.h"

#include "compiler/device_image.h"
#include "editor/structure_page.h"
#include "model/project_editor.h"
#include "ui/ui_text.h"

#include <QTimer>

namespace atelion {
namespace {

// How many pages and how many pictures the tooltip names.
constexpr std::size_t kNamedParts = 3;
constexpr double kBytesPerKilobyte = 1024.0;
// Red from nine tenths of the limit on.
constexpr std::size_t kWarningTenths = 9;

// One decimal of kilobytes: 1536 bytes gives "1.5".
QString kilobytes(std::size_t bytes)
{
    return QString::number(static_cast<double>(bytes) / kBytesPerKilobyte, 'f', 1);
}

} // namespace

ImageSizeMeter::ImageSizeMeter(ProjectEditor &editor, const PageStore &store, ProjectFile project,
                               QWidget *parent)
    : QLabel(parent), m_editor(editor), m_store(store), m_project(std::move(project))
{
    setObjectName(QStringLiteral("ImageSizeMeter"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Restarted by every notice below, so changes arriving closer together than the interval end
    // in a single recompute after the last one.
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(kImageMeterIdleMs);
    connect(m_idle, &QTimer::timeout, this, &ImageSizeMeter::recompute);
    // Removed again in the destructor, so the editor keeps no pointer to a destroyed meter.
    m_editor.addObserver(this);
    // Stays hidden until the first recompute finds an open project.
    hide();
}

ImageSizeMeter::~ImageSizeMeter()
{
    m_editor.removeObserver(this);
}

void ImageSizeMeter::pageChanged(int page, unsigned /*flags*/)
{
    m_tracker.pageChanged(page);
    m_idle->start();
}

void ImageSizeMeter::settingsChanged()
{
    m_tracker.settingsChanged();
    m_idle->start();
}

void ImageSizeMeter::projectReloaded()
{
    m_tracker.reloaded();
    m_idle->start();
}

void ImageSizeMeter::libraryChanged()
{
    m_idle->start();
}

void ImageSizeMeter::recompute()
{
    // recompute can also be called directly; stopping a pending timeout here keeps it from
    // measuring the same state again.
    m_idle->stop();
    const std::optional<std::filesystem::path> project = m_project();
    // No project: the old result is dropped, and m_measured false makes retranslate a no-op until
    // a project is open again.
    if (!project) {
        m_last.reset();
        m_measured = false;
        hide();
        return;
    }
    m_measured = true;
    // A CompileError or any other std::exception leaves m_last empty and keeps its message, which
    // retranslate turns into "Image: ?" with the message in the tooltip.
    try {
        m_last = m_tracker.measure(m_store, *project);
        m_error.clear();
    } catch (const CompileError &e) {
        m_last.reset();
        m_error = uiText(e.message);
    } catch (const std::exception &e) {
        m_last.reset();
        m_error = QString::fromStdString(e.what());
    }
    retranslate();
    show();
}

void ImageSizeMeter::retranslate()
{
    if (!m_measured) {
        return;
    }
    if (!m_last) {
        m_warning = false;
        setText(uiText("镜像: ?", "Image: ?"));
        setToolTip(uiText("无法计算镜像大小: ", "The image size cannot be computed: ") + m_error);
        setStyleSheet({});
        return;
    }
    showSize(*m_last);
}

void ImageSizeMeter::showSize(const ImageSize &size)
{
    // Truncated integer percent: with the 150 KB limit (153600 bytes), a 76900-byte image shows
    // 50%.
    const std::size_t percent = size.total * 100 / kMaxImageSize;
    setText(uiText("镜像: %1 KB / %2 KB (%3%)", "Image: %1 KB / %2 KB (%3%)")
                .arg(kilobytes(size.total), kilobytes(kMaxImageSize))
                .arg(percent));
    // Kept in integers as total times ten against limit times nine: with 153600 bytes the label
    // turns red above 138240 bytes.
    m_warning = size.total * 10 > kMaxImageSize * kWarningTenths;
    setStyleSheet(
        m_warning
            ? QStringLiteral("color: #%1").arg(kImageMeterWarningColour, 6, 16, QLatin1Char('0'))
            : QString());
    QStringList lines{uiText("最大的画面:", "Largest pages:")};
    // Page numbers are shown by their captions from the page store.
    for (const ImagePart &page : largestParts(size.pages, kNamedParts)) {
        lines << QStringLiteral("  %1  %2 KB")
                     .arg(TStructureP::captionOf(m_store, static_cast<int>(page.number)),
                          kilobytes(page.bytes));
    }
    lines << uiText("最大的图片:", "Largest pictures:");
    for (const ImagePart &picture : largestParts(size.pictures, kNamedParts)) {
        lines << uiText("  图片 %1  %2 KB", "  picture %1  %2 KB")
                     .arg(picture.number)
                     .arg(kilobytes(picture.bytes));
    }
    // Only an empty picture list gets a "(none)" line; an empty page list leaves its heading
    // alone.
    if (size.pictures.empty()) {
        lines << uiText("  (无)", "  (none)");
    }
    setToolTip(lines.join(QLatin1Char('\n')));
}

} // namespace atelion
