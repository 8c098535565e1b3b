#pragma once

#include "comm/session.h"
#include "comm/ui/session_worker.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

// The download window: sends the image just compiled to the panel on the download port. The
// download starts once the window is on screen and runs on a worker thread; a finished
// download closes the window, any other end leaves its label on screen until the user closes it.
namespace atelion {

class TDownloadForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDownloadForm(QWidget *parent = nullptr);
    ~TDownloadForm() override;

    // What the next showing sends, and on which port (0 = COM1 .. 7 = COM8).
    void setImage(std::vector<std::uint8_t> image) { m_image = std::move(image); }
    const std::vector<std::uint8_t> &image() const { return m_image; }
    void setComPort(int index) { m_comPort = index; }
    void setTransport(SessionTransport transport) { m_worker.setTransport(transport); }

    QString labelText() const;
    int progress() const;
    bool downloading() const { return m_worker.running(); }
    // How the last download ended; nothing while one runs or before the first.
    std::optional<SessionOutcome> outcome() const { return m_outcome; }

signals:
    // Every label shown, in order (in the interface language).
    void labelShown(const QString &text);
    void downloadEnded(int outcome);

public:
    // Escape, the title bar's close (and Cancel in the firmware window): stops the session at
    // its next check and closes the window.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startDownload();
    void cancelPressed();
    void setLabel(const QString &zh, const QString &en);
    void sessionFinished(int outcome, const QString &labelZh, const QString &labelEn,
                         const QString &boxTitle, const QString &boxZh, const QString &boxEn);

    QLabel *m_label = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    SessionWorker m_worker;
    std::vector<std::uint8_t> m_image;
    int m_comPort = 0;
    std::optional<SessionOutcome> m_outcome;
};

} // namespace atelion
