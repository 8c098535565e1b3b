#pragma once

#include "compiler/image_size_tracker.h"
#include "model/project_observer.h"

#include <QLabel>

#include <filesystem>
#include <functional>
#include <optional>

class QTimer;

// The status bar's image size: what the download image of the project would weigh against the
// panel's 150 KB, recomputed once the editing pauses. Red above nine tenths of the limit; the
// tooltip names the largest pages and pictures. It compiles into memory only: no file, no
// compile check and no message box.
namespace atelion {

class ProjectEditor;

inline constexpr int kImageMeterIdleMs = 400;
inline constexpr QRgb kImageMeterWarningColour = 0xC62828;

class ImageSizeMeter : public QLabel, public ProjectObserver
{
public:
    // `project` gives the open project's file (its picture library), nothing when none is open.
    using ProjectFile = std::function<std::optional<std::filesystem::path>()>;

    ImageSizeMeter(ProjectEditor &editor, const PageStore &store, ProjectFile project,
                   QWidget *parent = nullptr);
    ~ImageSizeMeter() override;

    // Measures now (what the idle timer does).
    void recompute();
    // The picture library changed: measured again once the editing pauses.
    void libraryChanged();
    void retranslate();
    QTimer *idleTimer() const { return m_idle; }
    bool warning() const { return m_warning; }

private:
    void pageChanged(int page, unsigned flags) override;
    void settingsChanged() override;
    void projectReloaded() override;
    void showSize(const ImageSize &size);

    ProjectEditor &m_editor;
    const PageStore &m_store;
    ProjectFile m_project;
    ImageSizeTracker m_tracker;
    QTimer *m_idle = nullptr;
    std::optional<ImageSize> m_last;
    QString m_error;
    bool m_warning = false;
    bool m_measured = false; // false while no project is open: nothing to show or translate
};

} // namespace atelion
