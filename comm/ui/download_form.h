#pragma once

#include "comm/ui/session_window.h"

#include <cstdint>
#include <vector>

class QPushButton;

// The download window: sends the image just compiled to the panel on the download port. The
// download starts once the window is on screen and runs on a worker thread; a finished or
// cancelled download closes the window, a failed one leaves its label on screen until the user
// closes it.
namespace atelion {

class TDownloadForm : public SessionWindow
{
    Q_OBJECT
public:
    explicit TDownloadForm(QWidget *parent = nullptr);
    ~TDownloadForm() override;

    // What the next showing sends, and on which port (0 = COM1 .. 7 = COM8).
    void setImage(std::vector<std::uint8_t> image) { m_image = std::move(image); }
    const std::vector<std::uint8_t> &image() const { return m_image; }
    void setComPort(int index) { m_comPort = index; }

protected:
    void showEvent(QShowEvent *event) override;
    void sessionFinished(SessionOutcome outcome) override;

private:
    void startDownload();
    void cancelPressed();

    QPushButton *m_cancel = nullptr;
    std::vector<std::uint8_t> m_image;
    int m_comPort = 0;
    // Shown again while the previous download was still stopping: start when it has.
    bool m_startPending = false;
    // Cancel was pressed during this download: the window closes when it has stopped.
    bool m_cancelPressed = false;
};

} // namespace atelion
