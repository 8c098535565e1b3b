/*
 * Checks the table that gives commands their icons. Every entry must name a command in
 * commandTable or in the draw and organ tool lists, and every bundled drawing must load and draw
 * something at 20 and 40 pixels. Common actions need both a theme name and a bundled drawing, and
 * every toolbar button except the two text buttons needs a drawing of its own. The lookup order is
 * theme icon, then bundled drawing, then a tile showing a letter in a colour. RedTheme installs a
 * one-icon theme while it lives, so this order can be seen pixel by pixel.
 */
#include "app/command_icons.h"
#include "app/command_table.h"
#include "app/organ_tools.h"
#include "ui/icons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

namespace atelion {
namespace {

// The icon is drawn at device pixel ratio 1 and converted to ARGB32. This puts icons from a theme,
// a bundled drawing and a letter tile in one format before their images are compared.
QImage imageOf(const QIcon &icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Returns at the first pixel with any alpha, so a fully transparent image means nothing was drawn.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// Looks in the command table first, then in both tool lists. A name found in none of them matches
// no command.
bool isCommand(const char *name)
{
    for (const CommandEntry &c : commandTable()) {
        if (std::strcmp(c.name, name) == 0) {
            return true;
        }
    }
    for (const auto *tools : {&kDrawTools, &kOrganTools}) {
        for (const OrganToolItem &t : *tools) {
            if (std::strcmp(t.name, name) == 0) {
                return true;
            }
        }
    }
    return false;
}

// A theme of one icon, "document-new" in plain red, made the current theme while it lives.
class RedTheme
{
public:
    // Writes index.theme with one fixed 16-pixel directory and a 16×16 red PNG named document-new.
    // It keeps the previous search paths and theme name before switching to this theme.
    RedTheme()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("red/16x16/actions"));
        QFile index(m_dir.filePath(QStringLiteral("red/index.theme")));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=red\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        red.save(m_dir.filePath(QStringLiteral("red/16x16/actions/document-new.png")));
        m_paths = QIcon::themeSearchPaths();
        m_name = QIcon::themeName();
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setThemeName(QStringLiteral("red"));
    }
    // Members are destroyed after this body runs, so the previous theme is back in place before
    // m_dir removes the files.
    ~RedTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_name);
    }

private:
    // Declared first, so the temporary folder exists before the constructor body writes into it.
    QTemporaryDir m_dir;
    QStringList m_paths;
    QString m_name;
};

TEST(CommandIcons, EveryEntryNamesACommandAndEveryDrawingIsThereAndDraws)
{
    for (const CommandIcon &icon : commandIcons()) {
        // A misspelt name would leave its command on the letter tile without a word.
        EXPECT_TRUE(isCommand(icon.name)) << icon.name;
        // An entry without a bundled drawing only has to name a real command.
        if (icon.bundled == nullptr) {
            continue;
        }
        const QIcon own = bundledIcon(QString::fromLatin1(icon.bundled));
        ASSERT_FALSE(own.isNull()) << icon.bundled;
        // Drawn at the size a 200 % screen asks for, not only at the toolbar's 20 pixels.
        for (int size : {20, 40}) {
            const QImage image = imageOf(own, size);
            EXPECT_EQ(image.size(), QSize(size, size)) << icon.bundled;
            EXPECT_TRUE(hasInk(image)) << icon.bundled << " at " << size;
        }
    }
    EXPECT_FALSE(applicationIcon().isNull());
}

TEST(CommandIcons, UsualActionsFollowTheThemeAndEditorToolsHaveTheirOwnDrawing)
{
    // Each of these needs a theme name and also a bundled drawing to fall back on.
    for (const char *name : {"FileNewItem", "FileOpenItem", "FileSaveItem", "FilePrintItem",
                             "EditCutItem", "EditCopyItem", "EditPasteItem", "UndoItem",
                             "RedoItem", "DeletePageItem", "PreviewDataItem", "HelpTopicsItem"}) {
        const CommandIcon *icon = findCommandIcon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_NE(icon->theme, nullptr) << name;
        EXPECT_NE(icon->bundled, nullptr) << name << ": a drawing where the theme has none";
    }
    // The alignment and size buttons and every draw and organ tool need a bundled drawing.
    std::vector<const char *> tools = {"AlignLeftButton",   "AlignHCenterButton", "AlignRightButton",
                                       "AlignTopButton",    "AlignVCenterButton", "AlignBottomButton",
                                       "SameWidthButton",   "SameHeightButton",   "SameSizeButton"};
    for (const auto *group : {&kDrawTools, &kOrganTools}) {
        for (const OrganToolItem &t : *group) {
            tools.push_back(t.name);
        }
    }
    for (const char *name : tools) {
        const CommandIcon *icon = findCommandIcon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_NE(icon->bundled, nullptr) << name;
    }
}

// In English the toolbar showed tiles of Chinese characters (新 属 复 贴 ...) for the commands
// without a drawing.
TEST(CommandIcons, EveryToolbarButtonHasItsOwnDrawing)
{
    for (const ToolBarEntry &bar : toolBarTable()) {
        for (const char *item : bar.items) {
            const bool textButton = std::strcmp(item, "BitOffButton") == 0 ||
                                    std::strcmp(item, "BitOnButton") == 0; // "OFF" and "ON"
            // Separators and the two buttons that show text are skipped.
            if (item == kSeparator || textButton) {
                continue;
            }
            SCOPED_TRACE(item);
            const CommandIcon *icon = findCommandIcon(item);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(icon->bundled, nullptr);
            EXPECT_FALSE(bundledIcon(QString::fromLatin1(icon->bundled)).isNull());
        }
    }
    EXPECT_FALSE(bundledIcon(QStringLiteral("grid-hidden")).isNull());
}

TEST(CommandIcons, ThemeFirstThenOwnDrawingThenLetterTile)
{
    // The red theme is current until the end of this test.
    const RedTheme theme;
    // The theme has it: the theme's picture.
    const QImage fromTheme = imageOf(commandIcon("FileNewItem", "新", 0x374750), 16);
    // The centre pixel of the 16-pixel image is red only if the theme's file was used.
    EXPECT_EQ(fromTheme.pixelColor(8, 8), QColor(Qt::red));
    // The theme lacks it: the program's drawing, not the tile.
    const QImage open = imageOf(commandIcon("FileOpenItem", "开", 0xef6c00), 16);
    EXPECT_EQ(open, imageOf(bundledIcon(QStringLiteral("document-open")), 16));
    // Organ tools never ask the theme.
    EXPECT_EQ(imageOf(commandIcon("OrganLampItem", "灯", 0x1565c0), 20),
              imageOf(bundledIcon(QStringLiteral("organ-lamp")), 20));
    // No theme icon, no drawing: the letter tile; and nothing at all without a letter.
    EXPECT_EQ(imageOf(commandIcon("ExampleOpenItem", "复", 0x1565c0), 20),
              imageOf(glyphIcon(QStringLiteral("复"), QColor::fromRgb(0x1565c0)), 20));
    // An empty theme name and an unknown drawing also lead to the letter tile.
    EXPECT_EQ(imageOf(themedIcon({}, QStringLiteral("no-such-drawing"), QStringLiteral("X"),
                                 QColor(Qt::blue)),
                      20),
              imageOf(glyphIcon(QStringLiteral("X"), QColor(Qt::blue)), 20));
    // FileSaveAsItem gets nothing from the red theme or a drawing, and with a null letter the
    // result is a null icon.
    EXPECT_TRUE(commandIcon("FileSaveAsItem", nullptr, 0).isNull());
}

} // namespace
} // namespace atelion
