#pragma once

#include "comm/serial_device.h"
#include "comm/session.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Runs one blocking communication session on a thread of its own, so that the window stays
// responsive: labels, progress and the end arrive as queued signals on the window's thread;
// Cancel sets the stop flag that the session checks where the protocol allows.
namespace atelion {

class TQorCommDriver;

// The device and clock a session talks through: the real serial device and the system clock,
// or an emulator's pseudo-terminal and a virtual clock in tests.
struct SessionTransport
{
    SerialDevice *device = nullptr; // null: a terminal device of the worker's own
    Clock *clock = nullptr;         // null: the system clock
};

class SessionWorker : public QObject
{
    Q_OBJECT
public:
    // Prepares the driver (port, line) and runs the session; the driver is closed afterwards
    // whatever happened.
    using Session = std::function<SessionResult(TQorCommDriver &, SessionHooks &)>;

    explicit SessionWorker(QObject *parent = nullptr);
    ~SessionWorker() override;

    void setTransport(SessionTransport transport) { m_transport = transport; }
    // False while a session still runs.
    bool start(Session session);
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    bool running() const { return m_running; }
    // Waits for the thread (after requestStop, a session ends at its next check).
    void join();

signals:
    void labelChanged(const QString &zh, const QString &en);
    void progressChanged(int percent);
    void finished(int outcome, const QString &labelZh, const QString &labelEn,
                  const QString &boxTitle, const QString &boxZh, const QString &boxEn);

private:
    void run(const Session &session);

    SessionTransport m_transport;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace atelion
