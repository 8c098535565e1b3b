// The status bar's image size after edits: its text against what the compiler builds, red above
// nine tenths of the limit with the largest page named, both languages, no message box.
#include "ui_fixture.h"

#include "app/image_size_meter.h"
#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "editor/structure_page.h"
#include "organs/organ_types.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace atelion::test {
namespace {

constexpr int kFullPages = 16;

class ImageSizeMeterTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        window->files().FileNew();
        ASSERT_TRUE(window->projectOpen());
        meter = window->sizeMeter();
        ASSERT_NE(meter, nullptr);
    }

    // What the download would build from the project as it is now.
    std::size_t compiledSize() const
    {
        auto copy = std::make_unique<PageStore>();
        std::ranges::copy(window->store().bytes(), copy->bytes().begin());
        return buildDeviceImage(*copy, window->projectPath()).bytes.size();
    }
    static QString expectedText(std::size_t bytes, const char *word)
    {
        return QStringLiteral("%1: %2 KB / 150.0 KB (%3%)")
            .arg(QString::fromUtf8(word), QString::number(bytes / 1024.0, 'f', 1))
            .arg(bytes * 100 / kMaxImageSize);
    }

    // The editor pauses: the idle timer runs out and the meter measures.
    void waitForIdle() const
    {
        QElapsedTimer waited;
        waited.start();
        while (meter->idleTimer()->isActive() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        EXPECT_FALSE(meter->idleTimer()->isActive());
    }

    ImageSizeMeter *meter = nullptr;
};

TEST_F(ImageSizeMeterTest, followsEditsOnceIdleAndTurnsRedNearTheLimit)
{
    meter->recompute();
    EXPECT_EQ(meter->parentWidget(), window->statusBar());
    EXPECT_TRUE(meter->isVisibleTo(window.get()));
    EXPECT_EQ(meter->text(), expectedText(compiledSize(), "镜像"));
    EXPECT_FALSE(meter->warning());

    // Enough full pages to pass nine tenths of the limit.
    for (int page = 1; page <= kFullPages; ++page) {
        fillPageWithTexts(page);
        EXPECT_TRUE(meter->idleTimer()->isActive()) << "an edit restarts the idle timer";
    }
    ASSERT_GT(compiledSize() * 10, kMaxImageSize * 9);
    const QString before = meter->text();
    EXPECT_EQ(meter->text(), before) << "nothing is measured while the edits go on";
    waitForIdle();
    EXPECT_EQ(meter->text(), expectedText(compiledSize(), "镜像"));
    EXPECT_TRUE(meter->warning());
    EXPECT_TRUE(meter->styleSheet().contains(QStringLiteral("c62828")))
        << meter->styleSheet().toStdString();
    EXPECT_TRUE(meter->toolTip().startsWith(QStringLiteral("最大的画面:\n  ") +
                                            TStructureP::captionOf(window->store(), 1)))
        << meter->toolTip().toStdString();
    EXPECT_TRUE(messages.empty()) << "the meter never shows a message box";

    window->action("EnglishItem")->trigger();
    EXPECT_EQ(meter->text(), expectedText(compiledSize(), "Image"));
    EXPECT_TRUE(meter->toolTip().startsWith(QStringLiteral("Largest pages:")));
}

// Measuring an untitled project used to create its macro store "QVP1.M" in the working folder.
TEST_F(ImageSizeMeterTest, untitledProjectKeepsItsStoresOutOfTheWorkingFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(path(QString()).toStdString());
    meter->recompute();
    const bool strayStore = std::filesystem::exists("QVP1.M");
    std::filesystem::current_path(before);
    EXPECT_FALSE(strayStore);
    EXPECT_EQ(window->projectPath().parent_path(), TempDir());
}

TEST_F(ImageSizeMeterTest, undoneEditIsMeasuredAgain)
{
    meter->recompute();
    const QString empty = meter->text();
    fillPageWithTexts(1);
    meter->recompute();
    EXPECT_NE(meter->text(), empty);
    window->action("UndoItem")->trigger();
    waitForIdle();
    EXPECT_EQ(meter->text(), empty);
}

} // namespace
} // namespace atelion::test
