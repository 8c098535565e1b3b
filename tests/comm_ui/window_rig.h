#pragma once

#include "comm/ui/download_form.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/pty_link.h"
#include "ui/message_box.h"
#include "ui/ui_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <semaphore>
#include <string>
#include <vector>

// What the window tests share: a session's clock that can hold the worker at a chosen moment
// (so that Cancel lands in the middle every time), COM1 mapped to an emulator's pseudo-terminal,
// and the message boxes recorded.
namespace atelion::test {

// Virtual time through an emulated clock; once `holdWhen` becomes true (checked on the worker
// thread at each sleep) the worker waits until the test calls release().
class GatedClock final : public Clock
{
public:
    explicit GatedClock(EmulatedClock &inner) : m_inner(inner) {}
    // A test that stops on a failed check must not leave the session waiting at the gate: the
    // window's end would wait for it for ever.
    ~GatedClock() override { release(); }
    GatedClock(const GatedClock &) = delete;
    GatedClock &operator=(const GatedClock &) = delete;
    std::function<bool()> holdWhen;

    Duration now() override { return m_inner.now(); }
    void sleep(Duration d) override
    {
        m_inner.sleep(d);
        if (!m_used && holdWhen && holdWhen()) {
            m_used = true;
            m_held = true;
            m_release.acquire();
        }
    }
    bool held() const { return m_held; }
    void release()
    {
        if (m_held && !m_released.exchange(true)) {
            m_release.release();
        }
    }

private:
    EmulatedClock &m_inner;
    bool m_used = false;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_released{false};
    std::binary_semaphore m_release{0};
};

// Open descriptors of terminals (the ports): Qt's own helper threads open event descriptors
// at moments of their choosing, so the whole count would not say whether a port was left open.
inline int terminalDescriptorCount()
{
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(e.path(), error).string();
        n += target.starts_with("/dev/pts/") || target.starts_with("/dev/tty") ? 1 : 0;
    }
    return n;
}

// Handles events until `done` holds or the (real-time) limit passes.
inline bool waitFor(const std::function<bool()> &done, int limitMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class CommWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // The port mapping reads Atelion.ini first: an empty configuration leaves the
        // environment's COMn in force.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        setUiLanguage(Language::Chinese);
        warmUp();
        setMessageHook([this](const MessageRequest &r) {
            messages.push_back(r);
            return MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        setMessageHook({});
        qunsetenv("ATELION_COM1");
        qunsetenv("ATELION_COM2");
    }
    // Qt opens its font and platform files and starts helper threads with event descriptors on
    // the first window of a run: before any test counts descriptors.
    static void warmUp()
    {
        static bool done = false;
        if (done) {
            return;
        }
        done = true;
        // An empty image is refused before any port is touched.
        TDownloadForm form;
        form.show();
        waitFor([&form] { return form.outcome().has_value(); });
        form.reject();
        QCoreApplication::processEvents();
    }
    void mapCom1(const std::string &device)
    {
        qputenv("ATELION_COM1", QByteArray::fromStdString(device));
    }

    QTemporaryDir m_config;
    std::vector<MessageRequest> messages;
};

// A session window on COM1, which leads to `Emulator` on a pseudo-terminal; the labels the
// window shows are collected.
template <typename Form, typename Emulator> class SessionWindowTest : public CommWindowTest
{
protected:
    void SetUp() override
    {
        CommWindowTest::SetUp();
        clock.attach(link);
        mapCom1(link.path());
        form.setTransport({&link.device(), &gate});
        form.setComPort(0);
        QObject::connect(&form, &SessionWindow::labelShown,
                         [this](const QString &text) { labels << text; });
    }
    bool ended()
    {
        return waitFor([this] { return form.outcome().has_value(); });
    }

    Emulator emulator;
    PtyLink link{emulator};
    EmulatedClock clock;
    GatedClock gate{clock};
    Form form;
    QStringList labels;
};

} // namespace atelion::test
