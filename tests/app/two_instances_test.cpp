// Two real editors on one X server: an organ copied in one arrives in the other through the
// clipboard tag and MCopy.Temp. The copy and the paste are keys sent to the windows; the organ
// to copy is selected by the editor's ATELION_SELECT_SLOT start-up hook.
#include "model/project_file.h"
#include "organs/organ_types.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <memory>

namespace atelion::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCopiedSlot = 3;
constexpr int kSecondSlot = 7;
constexpr int kDeadlineMs = 8000;
constexpr int kPollMs = 50;
constexpr int kPasteAttempts = 4;
constexpr int kEndMs = 2000;

bool waitFor(const std::function<bool()> &done, int ms = kDeadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

// A started program that is ended with the test: asked first, so that the X server removes its
// socket and lock file, then killed.
struct Running
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Running()
    {
        if (process->state() == QProcess::NotRunning) {
            return;
        }
        process->terminate();
        if (!process->waitForFinished(kEndMs)) {
            process->kill();
            process->waitForFinished(kEndMs);
        }
    }
};

class TwoInstancesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty()) {
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        }
        // -displayfd: the server picks a free display and names it once it accepts clients.
        server.process->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                     QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
        if (!server.process->waitForReadyRead(kDeadlineMs)) {
            GTEST_SKIP() << "Xvfb did not start";
        }
        display = QLatin1Char(':') + QString::fromLatin1(server.process->readLine().trimmed());
        fs::permissions(runtime(), fs::perms::owner_all); // as a session's runtime folder is
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime().string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString((scratch / "config").string()));
        env.insert(QStringLiteral("ATELION_DATA_DIR"), QStringLiteral(ATELION_BUILD_DATA_DIR));
    }

    fs::path runtime() const { return scratch / "runtime"; }

    // A project whose page 1 holds, when asked, a register organ in kCopiedSlot and a lamp in
    // kSecondSlot.
    fs::path writeProject(const std::string &name, bool withOrgans)
    {
        const auto store = std::make_unique<PageStore>();
        newProject(*store, "1234");
        if (withOrgans) {
            store->set(1, col::OrganType, kCopiedSlot, static_cast<std::uint8_t>(organ::Register));
            store->set(1, col::OrganLeft, kCopiedSlot, std::uint16_t{60});
            store->set(1, col::OrganTop, kCopiedSlot, std::uint16_t{40});
            store->set(1, col::OrganWidth, kCopiedSlot, std::uint16_t{60});
            store->set(1, col::OrganHeight, kCopiedSlot, std::uint16_t{26});
            store->set(1, col::OrganAddress, kCopiedSlot, std::uint16_t{4242});
            store->set(1, col::OrganType, kSecondSlot, static_cast<std::uint8_t>(organ::Lamp));
            store->set(1, col::OrganLeft, kSecondSlot, std::uint16_t{150});
            store->set(1, col::OrganTop, kSecondSlot, std::uint16_t{90});
            store->set(1, col::OrganWidth, kSecondSlot, std::uint16_t{20});
            store->set(1, col::OrganHeight, kSecondSlot, std::uint16_t{20});
        }
        const fs::path file = scratch / name;
        EXPECT_TRUE(saveProject(*store, file, {}).ok);
        return file;
    }

    void startEditor(Running &editor, const fs::path &project, const QString &selectSlot = {})
    {
        QProcessEnvironment own = env;
        if (!selectSlot.isEmpty()) {
            own.insert(QStringLiteral("ATELION_SELECT_SLOT"), selectSlot);
        }
        editor.process->setProcessEnvironment(own);
        editor.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.process->start(QStringLiteral(ATELION_EDITOR),
                              {QString::fromStdString(project.string())});
    }

    QString xdo(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(xdotool, arguments);
        p.waitForFinished(kDeadlineMs);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    // The editor's main window, found by the project name in its caption.
    QString windowOf(const fs::path &project) const
    {
        QString id;
        waitFor([&] {
            id = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QString::fromStdString(project.filename())})
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        });
        return id;
    }

    void keys(const QString &window, const QString &combination) const
    {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
    }

    ScratchDir scratch;
    QString xvfb, xdotool, display;
    QProcessEnvironment env;
    Running server;

    // Copies what `select` names in an editor on the source project, pastes it in a second
    // editor on an empty project, saves there and returns what was saved.
    std::unique_ptr<PageStore> copyBetweenEditors(const QString &select)
    {
        const fs::path source = writeProject("source.QV3", true);
        const fs::path target = writeProject("target.QV3", false);
        Running a, b;
        startEditor(a, source, select);
        startEditor(b, target);
        const QString windowA = windowOf(source);
        const QString windowB = windowOf(target);
        EXPECT_FALSE(windowA.isEmpty());
        EXPECT_FALSE(windowB.isEmpty());

        const fs::path copied = runtime() / "atelion" / "MCopy.Temp";
        keys(windowA, QStringLiteral("ctrl+c"));
        EXPECT_TRUE(waitFor([&] { return fs::exists(copied); })) << "the copy was not written";

        // Paste is enabled once the other editor has seen the tag; until then neither key does
        // anything (an unmodified project is not saved), so the keys are sent again.
        const auto targetTime = fs::last_write_time(target);
        const auto saved = [&] { return fs::last_write_time(target) != targetTime; };
        for (int attempt = 0; attempt < kPasteAttempts && !saved(); ++attempt) {
            keys(windowB, QStringLiteral("ctrl+v"));
            keys(windowB, QStringLiteral("ctrl+s"));
            waitFor(saved, kDeadlineMs / kPasteAttempts);
        }
        EXPECT_TRUE(saved()) << "nothing was pasted into the other editor";
        auto store = std::make_unique<PageStore>();
        EXPECT_TRUE(openProject(*store, target).outcome.ok);
        return store;
    }
};

TEST_F(TwoInstancesTest, organCopiedInOneEditorIsPastedInTheOther)
{
    const auto store = copyBetweenEditors(QString::number(kCopiedSlot));
    EXPECT_EQ(store->organType(1, 0), organ::Register);
    EXPECT_EQ(store->get(1, col::OrganAddress, 0), 4242);
    EXPECT_EQ(store->get(1, col::OrganLeft, 0), 70);
    EXPECT_EQ(store->get(1, col::OrganTop, 0), 46);
    EXPECT_EQ(store->organType(1, 1), 0);
}

// A group travels as its tag (frame and members) and the copied record.
TEST_F(TwoInstancesTest, groupCopiedInOneEditorIsPastedInTheOther)
{
    const auto store = copyBetweenEditors(QStringLiteral("%1,%2").arg(kSecondSlot).arg(kCopiedSlot));
    // Members in pick order: the lamp first.
    EXPECT_EQ(store->organType(1, 0), organ::Lamp);
    EXPECT_EQ(store->organType(1, 1), organ::Register);
    EXPECT_EQ(store->get(1, col::OrganAddress, 1), 4242);
    // Both moved together, 10 right and 6 down.
    EXPECT_EQ(store->get(1, col::OrganLeft, 0), 160);
    EXPECT_EQ(store->get(1, col::OrganTop, 0), 96);
    EXPECT_EQ(store->get(1, col::OrganLeft, 1), 70);
    EXPECT_EQ(store->get(1, col::OrganTop, 1), 46);
}

} // namespace
} // namespace atelion::test
