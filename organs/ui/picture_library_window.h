#pragma once

#include "organs/picture_library.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>

#include <functional>
#include <optional>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The picture library window: the list of the project's pictures, a preview with its note and
// size, and the commands that add, replace, delete, export, convert and edit them. It is also
// the chooser of the picture organ dialog. Pictures are read and decoded on a worker thread, so
// a large one does not stop the window; the library itself is only used on this thread.
namespace atelion {

class PicturePreviewView;

class TMetaFileFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMetaFileFrm(PictureLibrary &library, QWidget *parent = nullptr);
    ~TMetaFileFrm() override;

    // The picture organ dialog sets the chosen number before showing the window and reads it
    // after: OK makes the selected picture the chosen one.
    void setChosenPicture(long long id) { m_chosen = id; }
    long long chosenPicture() const { return m_chosen; }
    // The selected number, -1 when no row is selected.
    long long selectedPicture() const { return m_selected; }
    void selectPicture(long long id);

    // The commands; each shows its own refusals.
    void addPicture(bool fromGallery = false);
    void addPictureFile(const QString &file);
    void replacePicture();
    void deletePicture();
    void exportPicture(bool toGallery = false);
    void convertPicture();
    void invertColours();
    void openFlipPanel();
    // The flip panel's OK with option 0 (flip horizontally), 1 (vertically) or 2 (rotate 90).
    void flipOrRotate(int option);
    void stretchPicture();
    void compactLibrary();

    // While a picture is read on the worker thread the commands wait.
    bool busy() const;
    const std::optional<RgbImage> &previewPicture() const { return m_picture; }
    QString noteText() const;
    QString sizeText() const;

    // Replaceable by tests: the paint program, and the question for a new picture name (empty
    // when cancelled).
    std::function<void()> startPaint;
    std::function<QString(const QString &proposed)> askName;

signals:
    // A picture was read on the worker thread and its result is shown (or refused).
    void pictureWorkDone();
    // True while a worker adds or replaces a picture: until false, nothing else may use the
    // library (the page editors draw placeholders meanwhile).
    void libraryInUse(bool inUse);
    // The library's pictures may have changed (the image size with them).
    void libraryChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    void accept() override;

private:
    struct Decoded; // what the worker hands back
    void buildList();
    QWidget *buildCommands();
    QFrame *buildFlipPanel();
    void refillList(long long select);
    void rowSelected();
    void showStored(long long id);
    void showPreview(RgbImage picture);
    void showDecoded(Decoded &decoded);
    void clearPreview();
    void run(std::function<Decoded()> work, std::function<void(Decoded &)> done,
             bool usesLibrary = false);
    void workFinished();
    void setBusy(bool busy);
    bool requireEditable();
    void acceptEdited(RgbImage edited);
    void retranslate();

    PictureLibrary &m_library;
    long long m_chosen = -1;
    long long m_selected = -1;
    std::optional<RgbImage> m_picture;
    quint64 m_generation = 0;

    QTreeWidget *m_list = nullptr;
    PicturePreviewView *m_view = nullptr;
    QLineEdit *m_note = nullptr;
    QLineEdit *m_size = nullptr;
    QPushButton *m_compact = nullptr;
    QFrame *m_flipPanel = nullptr;
    QButtonGroup *m_flipOptions = nullptr;
    QWidget *m_commands = nullptr;
    QFutureWatcher<void> m_watcher;
    std::function<void()> m_finish;
};

} // namespace atelion
