// The firmware window over the core session: against the bootloader emulator on a
// pseudo-terminal, in virtual time, with the session on the window's worker thread.
#include "comm/firmware_images.h"
#include "comm/ui/firmware_form.h"
#include "tests/comm_ui/window_rig.h"
#include "tests/support/bootloader_emulator.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

namespace atelion::test {
namespace {

// Runs TFirmwareFrm against the bootloader emulator through the shared session-window rig, adding
// a label counter, a message hook that answers questions, and a helper that holds the session at a
// chosen point and presses Cancel there.
class FirmwareFormTest : public SessionWindowTest<TFirmwareFrm, BootloaderEmulator>
{
protected:
    // Counts how often one label text was shown; the write-progress label repeats and the
    // connection failure is expected three times, so a plain search is not enough.
    int count(const QString &label) const { return static_cast<int>(labels.count(label)); }
    // Questions get `answer`, other boxes Ok; every box is recorded.
    void answerQuestionsWith(MessageAnswer answer)
    {
        // Replaces the hook that CommWindowTest::SetUp installs but still records every box, so a
        // test can check both the question and any recovery box that follows it.
        setMessageHook([this, answer](const MessageRequest &r) {
            messages.push_back(r);
            return r.icon == MessageIcon::Question ? answer : MessageAnswer::Ok;
        });
    }

    // Starts the update, holds the session where `when` says and presses Cancel there.
    void cancelWhere(std::function<bool()> when)
    {
        // The clock tests this predicate on the worker after each sleep and, the first time it is
        // true, keeps the worker waiting until gate.release(); Cancel therefore lands at the same
        // step in every run.
        gate.holdWhen = std::move(when);
        form.show();
        // Starts the session directly instead of clicking Start, so the helper does not depend on
        // the Start button.
        form.startUpdate();
        // Handles events until the worker sits at the gate, or until 60 seconds of real time pass.
        ASSERT_TRUE(waitFor([this] { return gate.held(); }));
        // The window learns how far the session got from its queued reports; the session waits
        // at the gate, so one pass of the event loop delivers all of them.
        QCoreApplication::processEvents();
        // The click comes while the worker is still held, so the window's answer to Cancel is
        // checked before the session can move on.
        form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    }

    BootloaderEmulator &boot = emulator;
};

TEST_F(FirmwareFormTest, theChosenImageIsWrittenWithTheLabelsInOrder)
{
    const int descriptors = terminalDescriptorCount();
    // The same choice is passed to firmwareImage below, so the flash is compared against the image
    // the window was asked to write.
    form.setChoice(FirmwareChoice::Old);
    form.show();
    EXPECT_EQ(form.labelText(), QStringLiteral("就绪..."));
    form.findChild<QPushButton *>(QStringLiteral("StartButton"))->click();
    // Start stays disabled while the session runs and is enabled again once it ends, as checked at
    // the end of the test.
    EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("StartButton"))->isEnabled());
    ASSERT_TRUE(ended());

    EXPECT_EQ(*form.outcome(), SessionOutcome::Finished);
    const auto image = firmwareImage(FirmwareChoice::Old);
    // The emulator's flash may be longer than the image, so only the leading bytes are compared.
    ASSERT_GE(boot.flash.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), boot.flash.begin()));
    // The milestones in their order; the write progress in between.
    QStringList milestones;
    // Drops every "写进度" progress label, because their number depends on the image size; the
    // remaining labels must keep a fixed order.
    for (const QString &l : labels) {
        if (!l.startsWith(QStringLiteral("写进度"))) {
            milestones << l;
        }
    }
    EXPECT_EQ(milestones,
              (QStringList{QStringLiteral("就绪..."), QStringLiteral("正在查找设备。。。"),
                           QStringLiteral("已成功连接"), QStringLiteral("Boot:2.2"),
                           QStringLiteral("正在擦除。。。"), QStringLiteral("上载完成！")}));
    // 100 % is reported once, and the bar then returns to 0.
    EXPECT_EQ(count(QStringLiteral("写进度: 100%")), 1);
    EXPECT_EQ(form.progress(), 0);
    EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("StartButton"))->isEnabled());
    EXPECT_FALSE(link.device().isOpen());
    // An equal count of terminal descriptors before and after shows that the session closed the
    // port.
    EXPECT_EQ(terminalDescriptorCount(), descriptors);
}

TEST_F(FirmwareFormTest, aSilentPanelFailsThreeTimesThenStops)
{
    // With a silent bootloader every connection attempt times out in virtual time; the session
    // gives up after its third failure.
    boot.faults.silent = true;
    form.show();
    form.startUpdate();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Failed);
    EXPECT_EQ(count(QStringLiteral("连机失败！请检查通信线。")), 3);
    EXPECT_EQ(form.labelText(), QStringLiteral("连机失败！请检查通信线。"));
    EXPECT_FALSE(link.device().isOpen());
    // No box is expected, because a failure before the erase leaves the panel's firmware
    // untouched.
    EXPECT_TRUE(messages.empty()) << "nothing was erased: nothing to recover";
}

TEST_F(FirmwareFormTest, cancelWhileWritingStopsAndClosesThePort)
{
    const int descriptors = terminalDescriptorCount();
    // The question asked at Cancel gets Yes, so the window closes while the worker is still held
    // at the gate.
    answerQuestionsWith(MessageAnswer::Yes);
    cancelWhere([this] { return boot.writes == 20; });
    EXPECT_FALSE(form.isVisible());
    gate.release();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Cancelled);
    EXPECT_LT(boot.writes, 100);
    EXPECT_FALSE(link.device().isOpen());
    EXPECT_EQ(terminalDescriptorCount(), descriptors);
}

// Cancel at 16 % used to close the window without a word, leaving a panel that does not start.
TEST_F(FirmwareFormTest, cancelDuringTheFlashAsksFirstAndThenSaysHowToRecover)
{
    // closed is whether the window is hidden right after the question is answered; outcome is how
    // the session must end after the worker is released.
    struct Case
    {
        const char *name;
        MessageAnswer answer;
        bool closed;
        SessionOutcome outcome;
    };
    // No means the user goes on: the window stays, no second box appears and the write finishes;
    // Yes closes the window and a recovery box follows.
    const Case cases[] = {
        {"the user goes on", MessageAnswer::No, false, SessionOutcome::Finished},
        {"the user cancels", MessageAnswer::Yes, true, SessionOutcome::Cancelled},
    };
    // Both cases run on one emulator, so writesBefore holds the writes of the earlier case and the
    // hold falls 60 writes into each run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answerQuestionsWith(c.answer);
        // A GatedClock holds at most once, so each case gets its own; leaving the loop body
        // destroys it, and its destructor releases any worker still waiting.
        GatedClock gated{clock};
        const int writesBefore = boot.writes;
        gated.holdWhen = [this, writesBefore] { return boot.writes == writesBefore + 60; };
        // Same pseudo-terminal, but with this case's gated clock in place of the fixture's gate.
        form.setTransport({&link.device(), &gated});
        form.show();
        form.startUpdate();
        ASSERT_TRUE(waitFor([&gated] { return gated.held(); }));
        QCoreApplication::processEvents(); // the reports the session sent before the gate
        form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        // The hook answers at once, so the question has been asked and answered by the time
        // click() returns.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, MessageIcon::Question);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("面板将无法启动")));
        EXPECT_EQ(form.isVisible(), !c.closed);
        gated.release();
        ASSERT_TRUE(ended());
        EXPECT_EQ(*form.outcome(), c.outcome);
        if (c.closed) {
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_TRUE(messages[1].text.contains(QStringLiteral("JP 跳线")));
        } else {
            EXPECT_EQ(messages.size(), 1u);
        }
        // Hides the window so the next case's show() starts from a hidden window.
        form.hide();
    }
}

TEST_F(FirmwareFormTest, endingBeforeTheEraseNeedsNoQuestionAndNoRecovery)
{
    // Holds after the first init but before any erase list reaches the bootloader: at that point
    // nothing has been erased, so neither a question nor a recovery box is due.
    cancelWhere([this] { return boot.initsSeen == 1 && boot.eraseLists.empty(); });
    EXPECT_FALSE(form.isVisible());
    gate.release();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Cancelled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FirmwareFormTest, aFlashThatFailsAfterTheEraseSaysHowToRecover)
{
    // The panel falls silent in the middle of the writes (a cable pulled).
    gate.holdWhen = [this] {
        // The predicate is used only as a hook that runs on the worker at each sleep: once 20
        // writes are done it silences the bootloader, the || keeps it silent afterwards, and it
        // never holds.
        boot.faults.silent = boot.faults.silent || boot.writes == 20;
        return false;
    };
    // The English interface is chosen so that the English recovery text is checked.
    setUiLanguage(Language::English);
    form.show();
    form.startUpdate();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Failed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("The firmware was not written completely")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("JP jumper")));
}

TEST_F(FirmwareFormTest, aPortThatCannotBeOpenedShowsTheSerialPortBox)
{
    // COM2 is mapped to a path that cannot be opened; TearDown clears ATELION_COM2 again.
    qputenv("ATELION_COM2", "/nonexistent/atelion-port");
    // No device is given, so the window opens the terminal device that the COM mapping names;
    // index 1 selects COM2.
    form.setTransport({nullptr, &gate});
    form.setComPort(1);
    form.show();
    form.startUpdate();
    ASSERT_TRUE(ended());
    ASSERT_EQ(messages.size(), 1u);
    // The title differs from the one the download window uses for the same failure.
    EXPECT_EQ(messages[0].title, QStringLiteral("串口错误"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("当前串口号 COM2 ")));
}

TEST_F(FirmwareFormTest, thePortListShowsEachPortWithItsDevice)
{
    form.show();
    const auto *ports = form.findChild<QComboBox *>(QStringLiteral("PortCombo"));
    // The combo box lists eight ports; COM1 shows the pseudo-terminal path mapped in SetUp.
    ASSERT_EQ(ports->count(), 8);
    EXPECT_EQ(ports->itemText(0),
              QStringLiteral("COM1 - ") + QString::fromStdString(link.path()));
    // The index set here is the one comPort() reports back.
    form.setComPort(5);
    EXPECT_EQ(form.comPort(), 5);
}

} // namespace
} // namespace atelion::test
