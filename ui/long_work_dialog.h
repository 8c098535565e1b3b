#pragma once

#include "platform/compression.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress window of work that may take long (compacting a picture library). It appears only
// when the work is still running after half a second, so quick work shows nothing; it has no
// Cancel button, since the work cannot stop half-way.
namespace atelion {

inline constexpr int kLongWorkDelayMs = 500;

// `maximum` 0 gives the busy style, for work that cannot say how far it is. The dialog is
// window-modal over `parent` and deletes itself when closed.
QProgressDialog *longWorkDialog(QWidget *parent, const QString &label, int maximum = 0);

// Work on the interface thread that reports how far it is (opening or saving a project). Its
// reports move the progress window, which appears after half a second like the one above. While
// the window is up its reports also let it repaint, yet nothing else of the program may run in
// between: every timer of the program waits until the work is done (an automatic save must not
// catch a project half read), and the window's modality holds the user's input.
class LongWorkProgress : public QObject
{
public:
    LongWorkProgress(QWidget *parent, const QString &label);
    ~LongWorkProgress() override;
    LongWorkProgress(const LongWorkProgress &) = delete;
    LongWorkProgress &operator=(const LongWorkProgress &) = delete;

    // The function to hand to the work; valid while this object lives.
    ByteProgress reporter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(std::size_t done, std::size_t total);

    QPointer<QProgressDialog> m_dialog;
};

} // namespace atelion
