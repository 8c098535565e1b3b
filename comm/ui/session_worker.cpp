/*
 * Runs one session on a thread that start creates, and sends its labels, progress and end back as
 * queued signals on this object's thread. The session talks through the transport's device and
 * clock when they are set, or through a terminal device and system clock local to run. start
 * refuses while m_running is set. run clears m_running only after the driver has been closed, just
 * before it posts finished.
 */
#include "comm/ui/session_worker.h"

#include "comm/serial_port.h"
#include "comm/termios_device.h"

#include <QMetaObject>

namespace atelion {
namespace {

QString qs(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

SessionWorker::SessionWorker(QObject *parent) : QObject(parent) {}

SessionWorker::~SessionWorker()
{
    m_stop = true;
    join();
}

void SessionWorker::join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool SessionWorker::start(Session session)
{
    if (m_running) {
        return false;
    }
    // A std::thread that is still joinable must be joined before it is assigned over, or
    // std::terminate is called. m_running is false here, so this wait is short.
    join(); // the previous thread has ended; collect it
    m_stop = false;
    m_running = true;
    m_thread = std::thread([this, s = std::move(session)] { run(s); });
    return true;
}

void SessionWorker::run(const Session &session)
{
    SystemClock systemClock;
    TermiosDevice ownDevice;
    // The fallbacks are locals of run, and the driver's block ends before them, so the driver
    // never outlives the device or clock it was given.
    Clock &clock = m_transport.clock ? *m_transport.clock : systemClock;
    SerialDevice &device = m_transport.device ? *m_transport.device : ownDevice;
    // Queued to this object: a worker deleted meanwhile drops them with itself.
    const auto post = [this](auto call) {
        QMetaObject::invokeMethod(this, call, Qt::QueuedConnection);
    };
    SessionHooks hooks{
        clock,
        m_stop,
        {},
        [this, post](const Message &m) {
            post([this, zh = qs(m.zh), en = qs(m.en)] { emit labelChanged(zh, en); });
        },
        [this, post](int percent) { post([this, percent] { emit progressChanged(percent); }); }};
    SessionResult result;
    {
        TQorCommDriver port(device, clock);
        try {
            result = session(port, hooks);
        } catch (const std::exception &e) {
            result.outcome = SessionOutcome::Failed;
            // An exception has only one text, so it fills both languages of the label.
            result.label = {e.what(), e.what()};
        }
        port.Close(); // on every path, also after a failed synchronisation
    }
    // Cleared before finished is posted, so a handler of finished that calls start is not refused.
    m_running = false;
    post([this, r = std::move(result)] {
        emit finished(static_cast<int>(r.outcome), qs(r.label.zh), qs(r.label.en), qs(r.boxTitle),
                      qs(r.boxText.zh), qs(r.boxText.en));
    });
}

} // namespace atelion
