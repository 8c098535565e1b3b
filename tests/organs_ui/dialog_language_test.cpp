// The organ dialogs' texts in both language files: every design-time text has its two lines,
// English replaces them and Chinese restores them.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "app/language_applier.h"
#include "organs/organ_types.h"
#include "platform/data_dir.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QTabWidget>

#include <map>
#include <set>

namespace atelion::test {
namespace {

// Checks that the organ dialogs' design-time texts are in the English and Chinese language files,
// and that applying those files switches the dialogs to English and back again. dialogTexts walks
// the twelve dialog families. It collects each caption, label, group title and tab text under a
// "Window.Component.Property" key, skipping the names in kComposed and kComposedIn. linesOf keeps
// the language lines whose first path element is one of the window names in kWindows, and keysOf
// joins each line's path into the same dotted form, so the two sides can be compared key by key.
const std::set<QString> kWindows = {"GroupBoxText",   "GroupBoxRegister", "GroupBoxLamp",
                                    "GroupBoxFunBut", "GroupBoxCurrent",  "GroupBoxVirgate",
                                    "GroupBoxDate",   "GroupDrawPicture", "GroupBoxBmp",
                                    "GroupBoxDText",  "GroupBoxFunKey",   "GroupChangingLetter"};
// Texts composed at run time (device names, language-dependent captions) or the same in both
// languages.
const std::set<QString> kComposed = {
    "RegisterLabel", "KeyRegisterLabel", "IndirectRadio", "AddressLabel", "SourceLabel",
    "SamplesLabel", "FullIndirectCheck", "ZeroIndirectCheck", "DotLabel", "HelpButton",
    // date and time layouts, shape registers and check box, the picture or its placeholder
    "Layout0Radio", "Layout1Radio", "Layout2Radio", "HorizontalLabel", "VerticalLabel",
    "VisibleLabel", "FillCheck", "PictureView", "CarriedDevicesNote"};
// Composed in one window only: the shape dialog's geometry labels (end points of a line), and
// the captions set on show by the organ's type.
const std::set<QString> kComposedIn = {
    "GroupDrawPicture.LeftLabel",   "GroupDrawPicture.TopLabel", "GroupDrawPicture.WidthLabel",
    "GroupDrawPicture.HeightLabel", "GroupBoxDate.Caption",      "GroupDrawPicture.Caption"};

// Reads the whole language file from the data directory and keeps only the lines addressed to a
// window in kWindows. Lines for the rest of the application therefore never show up as extra or
// missing dialog texts.
std::vector<LanguageLine> linesOf(const char *file)
{
    std::vector<LanguageLine> mine;
    for (LanguageLine &l : readLanguageFile(dataDir() / file)) {
        if (kWindows.count(QString::fromStdString(l.path.front()))) {
            mine.push_back(std::move(l));
        }
    }
    return mine;
}

// Joins each path with dots, e.g. {"GroupBoxRegister", "EntryCheck", "Caption"} becomes
// "GroupBoxRegister.EntryCheck.Caption"; when two lines join to the same key, the later value
// wins.
std::map<std::string, std::string> keysOf(const std::vector<LanguageLine> &lines)
{
    std::map<std::string, std::string> keys;
    for (const LanguageLine &l : lines) {
        std::string key;
        for (const std::string &p : l.path) {
            key += (key.empty() ? "" : ".") + p;
        }
        keys[key] = l.value;
    }
    return keys;
}

// Every design-time text of the dialogs as "Window.Component.Property".
std::map<std::string, QString> dialogTexts(OrganDialogs &dialogs)
{
    std::map<std::string, QString> texts;
    for (DialogFamily f : {DialogFamily::Text, DialogFamily::Register, DialogFamily::Lamp,
                           DialogFamily::BitSwitch, DialogFamily::Trend, DialogFamily::Bar,
                           DialogFamily::DateTime, DialogFamily::Shape, DialogFamily::Picture,
                           DialogFamily::DynamicText, DialogFamily::FunctionKey,
                           DialogFamily::AsciiChinese}) {
        QWidget *d = dialogs.dialog(f);
        const QString window = d->objectName();
        // Keys are relative to the window, and section('.', 0, 0) takes their component part. So
        // "LeftLabel.Caption" in GroupDrawPicture is checked against kComposedIn as
        // "GroupDrawPicture.LeftLabel", and a window's own "Caption" as e.g.
        // "GroupBoxDate.Caption". Blank or whitespace-only texts are left out.
        const auto add = [&](const QString &key, const QString &text) {
            if (!text.trimmed().isEmpty() &&
                !kComposedIn.count(window + "." + key.section('.', 0, 0))) {
                texts[(window + "." + key).toStdString()] = text;
            }
        };
        // The trend dialog's window title is not collected; its child texts still are.
        if (f != DialogFamily::Trend) {
            add("Caption", d->windowTitle());
        }
        // Every named descendant is visited, and the casts are tried in order: buttons first, then
        // labels, group boxes and tab widgets. Any other widget kind adds nothing.
        for (QObject *o : d->findChildren<QObject *>()) {
            const QString name = o->objectName();
            if (name.isEmpty() || kComposed.count(name)) {
                continue;
            }
            if (auto *b = qobject_cast<QAbstractButton *>(o)) {
                add(name + ".Caption", b->text());
            } else if (auto *l = qobject_cast<QLabel *>(o)) {
                // Only in the lamp window are BackLabel and FrontLabel skipped; labels of those
                // names elsewhere are still collected.
                if (window != "GroupBoxLamp" || (name != "BackLabel" && name != "FrontLabel")) {
                    add(name + ".Caption", l->text()); // the lamp's "OFF:" and "ON:" are both
                }
            } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
                add(name + ".Caption", g->title());
            } else if (auto *t = qobject_cast<QTabWidget *>(o)) {
                // Each tab page gets its own key, e.g. page 1 of PageControl1 is
                // "PageControl1.Pages[1].Caption".
                for (int i = 0; i < t->count(); ++i) {
                    add(name + ".Pages[" + QString::number(i) + "].Caption", t->tabText(i));
                }
            }
        }
    }
    return texts;
}

using DialogLanguage = OrganDialogFixture;

TEST_F(DialogLanguage, everyTextHasAnEnglishAndAChineseLine)
{
    const auto english = keysOf(linesOf(kEnglishLanguageFile));
    const auto chinese = keysOf(linesOf(kChineseLanguageFile));
    // Chinese must hold exactly the text the dialog shows now, while English only needs the key.
    // The loop below also requires every English dialog key to have a Chinese line.
    for (const auto &[key, text] : dialogTexts(*dialogs)) {
        EXPECT_TRUE(english.count(key)) << "apeng.ini lacks " << key;
        const auto zh = chinese.find(key);
        // A Chinese line that is present but differs from the shown text fails here as well.
        EXPECT_TRUE(zh != chinese.end() && zh->second == text.toStdString())
            << "apchs.ini should hold " << key << "=" << text.toStdString();
    }
    for (const auto &[key, value] : english) {
        EXPECT_TRUE(chinese.count(key)) << "apchs.ini lacks " << key;
    }
}

TEST_F(DialogLanguage, englishReplacesTheTextsAndChineseRestoresThem)
{
    const int slot = place(organ::Register);
    OrganDialog *d = load(slot);
    // Snapshot of every collected text before any language is applied. The condition list's items
    // are kept apart because combo box items are not among the collected texts.
    const auto before = dialogTexts(*dialogs);
    const QStringList conditions = {listOf(d, "ConditionList")->itemText(0),
                                    listOf(d, "ConditionList")->itemText(2)};

    applyLanguageLines(linesOf(kEnglishLanguageFile));
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Register attribute"));
    EXPECT_EQ(checkOf(d, "EntryCheck")->text(), QStringLiteral("Entry permitted"));
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(2), QStringLiteral("When non-zero"));
    EXPECT_EQ(listOf(d, "LevelList")->itemText(5), QStringLiteral("Super"));
    QWidget *funBut = dialogs->dialog(DialogFamily::BitSwitch);
    // Tab texts of another dialog are switched by the same call, not only the loaded register
    // dialog.
    EXPECT_EQ(control<QTabWidget>(funBut, "PageControl1")->tabText(1), QStringLiteral("Display"));
    // Font lists are the same in both languages, with their "X" and "*".
    EXPECT_EQ(listOf(d, "FontList")->itemText(2), QStringLiteral("32*32"));
    EXPECT_EQ(listOf(d, "FontList")->itemText(1), QStringLiteral("24X24"));

    applyLanguageLines(linesOf(kChineseLanguageFile));
    // Applying the Chinese lines must restore every collected text and both combo items exactly as
    // they were before English was applied.
    EXPECT_EQ(dialogTexts(*dialogs), before);
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(0), conditions[0]);
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(2), conditions[1]);
}

TEST_F(DialogLanguage, dateShapeAndPictureDialogsInEnglish)
{
    dialogTexts(*dialogs); // every dialog made, so the language lines find their windows
    applyLanguageLines(linesOf(kEnglishLanguageFile));
    // The UI language is switched after the lines are applied, and the picture tooltip and the
    // dialogs loaded below are checked in that combined state.
    setUiLanguage(Language::English);
    QWidget *bmp = dialogs->dialog(DialogFamily::Picture);
    EXPECT_EQ(bmp->windowTitle(), QStringLiteral(" Picture attribute "));
    EXPECT_EQ(control<QLabel>(bmp, "PictureView")->toolTip(),
              QStringLiteral("Double-click to change the picture"));
    // Loading a rectangle composes the shape dialog's caption and geometry labels for its type,
    // which is why those keys sit in kComposedIn; here their English forms are checked directly.
    const int rect = place(organ::Rectangle);
    OrganDialog *shape = load(rect);
    EXPECT_EQ(shape->windowTitle(), QStringLiteral("Rectangle Element Attribute"));
    EXPECT_EQ(checkOf(shape, "HorizontalCheck")->text(), QStringLiteral("Horizontal move ------>"));
    EXPECT_EQ(listOf(shape, "OutlineList")->itemText(1), QStringLiteral("Sunken rectangle"));
    EXPECT_EQ(checkOf(shape, "FillCheck")->text(), QStringLiteral("Fill"));
    EXPECT_EQ(control<QLabel>(shape, "HeightLabel")->text(), QStringLiteral("High:"));
    OrganDialog *date = load(place(organ::Date));
    EXPECT_EQ(date->windowTitle(), QStringLiteral(" Date attribute"));
    EXPECT_EQ(listOf(date, "BorderList")->itemText(1), QStringLiteral("3D"));
    EXPECT_EQ(checkOf(date, "EntryCheck")->text(), QStringLiteral("Entry permitted"));
}

} // namespace
} // namespace atelion::test
