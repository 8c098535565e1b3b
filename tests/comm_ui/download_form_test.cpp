// The download window over the core session: against the panel emulator on a pseudo-terminal,
// in virtual time, with the session on the window's worker thread.
#include "comm/ui/download_form.h"
#include "tests/comm/download_rig.h"
#include "tests/comm_ui/window_rig.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace atelion::test {
namespace {

class DownloadFormTest : public SessionWindowTest<TDownloadForm, PanelEmulator>
{
protected:
    void clickCancel() { form.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click(); }

    PanelEmulator &panel = emulator;
};

TEST_F(DownloadFormTest, theImageArrivesWithTheLabelsInOrderAndTheWindowCloses)
{
    const std::vector<std::uint8_t> image = patternImage(3000);
    const int descriptors = terminalDescriptorCount();
    form.setImage(image);
    form.show();
    ASSERT_TRUE(ended());

    EXPECT_EQ(*form.outcome(), SessionOutcome::Finished);
    EXPECT_EQ(panel.receivedImage(image.size()), image);
    const QStringList expected = {QStringLiteral("就绪"),          QStringLiteral("搜索设备"),
                                  QStringLiteral("同步开始！"),    QStringLiteral("同步成功！"),
                                  QStringLiteral("2.0KB / 2.9KB"), QStringLiteral("2.9KB / 2.9KB")};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(form.progress(), 0); // back to 0 after the last block
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(link.device().isOpen());
    EXPECT_EQ(terminalDescriptorCount(), descriptors);
}

// Cancel after the search used to leave the window open with its label and want a second press.
TEST_F(DownloadFormTest, cancelInTheMiddleClosesThePortThenTheWindowByItself)
{
    const std::vector<std::uint8_t> image = patternImage(20000);
    const int descriptors = terminalDescriptorCount();
    gate.holdWhen = [this] { return panel.statusBlocks.size() == 2; };
    form.setImage(image);
    form.show();
    ASSERT_TRUE(waitFor([this] { return gate.held(); }));
    clickCancel(); // the first press only sets the stop flag
    EXPECT_TRUE(form.isVisible());
    gate.release();
    ASSERT_TRUE(ended());

    EXPECT_EQ(*form.outcome(), SessionOutcome::Cancelled);
    EXPECT_LT(panel.statusBlocks.size(), 10u); // 10 blocks would be the whole image
    EXPECT_EQ(form.labelText(), QStringLiteral("下载已取消！"));
    EXPECT_FALSE(form.isVisible()) << "one press is enough";
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    EXPECT_FALSE(link.device().isOpen());
    EXPECT_EQ(terminalDescriptorCount(), descriptors);
}

TEST_F(DownloadFormTest, closingTheWindowStopsTheDownloadAndClosesThePort)
{
    gate.holdWhen = [this] { return panel.statusBlocks.size() == 1; };
    form.setImage(patternImage(20000));
    form.show();
    ASSERT_TRUE(waitFor([this] { return gate.held(); }));
    form.reject(); // Escape or the title bar
    EXPECT_FALSE(form.isVisible());
    gate.release();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Cancelled);
    EXPECT_FALSE(form.running());
    EXPECT_FALSE(link.device().isOpen());
}

TEST_F(DownloadFormTest, showingAgainWhileTheLastDownloadStopsStartsANewOneAfterIt)
{
    gate.holdWhen = [this] { return panel.statusBlocks.size() == 1; };
    form.setImage(patternImage(20000));
    form.show();
    ASSERT_TRUE(waitFor([this] { return gate.held(); }));
    form.reject();
    const std::vector<std::uint8_t> image = patternImage(3000, 99);
    form.setImage(image);
    form.show(); // F6 again at once
    gate.release();
    ASSERT_TRUE(waitFor([this] { return !form.isVisible(); }));
    EXPECT_EQ(*form.outcome(), SessionOutcome::Finished);
    // The second image is the last two blocks the panel received.
    ASSERT_GE(panel.dataBlocks.size(), 2u);
    std::vector<std::uint8_t> last = panel.dataBlocks[panel.dataBlocks.size() - 2];
    const auto &final = panel.dataBlocks.back();
    last.insert(last.end(), final.begin(), final.end());
    last.resize(image.size());
    EXPECT_EQ(last, image);
}

TEST_F(DownloadFormTest, aPanelThatNeverAnswersEndsInSearchFailedWithThePortClosed)
{
    panel.faults.probesIgnored = 1 << 20;
    form.setImage(patternImage(100));
    form.show();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*form.outcome(), SessionOutcome::Failed);
    EXPECT_EQ(form.labelText(), QStringLiteral("搜索失败！"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(link.device().isOpen());
    EXPECT_TRUE(messages.empty());
}

TEST_F(DownloadFormTest, aPortThatCannotBeOpenedShowsTheBoxAndTheLabel)
{
    qputenv("ATELION_COM2", "/nonexistent/atelion-port");
    form.setTransport({nullptr, &gate}); // the real terminal device
    form.setComPort(1);
    form.setImage(patternImage(100));
    form.show();
    ASSERT_TRUE(ended());
    EXPECT_EQ(form.labelText(), QStringLiteral("打开串口失败!"));
    ASSERT_EQ(messages.size(), 1u);
    // The port, its device and the program: the box used to name none of them.
    EXPECT_EQ(messages[0].title, QStringLiteral("Vexmor"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("当前串口号 COM2 (/nonexistent/atelion-port) 已经被占用")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(DownloadFormTest, labelsFollowTheEnglishInterface)
{
    setUiLanguage(Language::English);
    panel.faults.probesIgnored = 1 << 20;
    form.setImage(patternImage(100));
    form.show();
    ASSERT_TRUE(ended());
    EXPECT_EQ(labels.front(), QStringLiteral("Ready"));
    EXPECT_EQ(form.labelText(), QStringLiteral("Search failed!"));
}

} // namespace
} // namespace atelion::test
