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

const std::set<QString> kWindows = {"GroupBoxText",   "GroupBoxRegister", "GroupBoxLamp",
                                    "GroupBoxFunBut", "GroupBoxCurrent",  "GroupBoxVirgate",
                                    "GroupBoxDText",  "GroupBoxFunKey",   "GroupChangingLetter"};
// Texts composed at run time (device names, language-dependent captions) or the same in both
// languages.
const std::set<QString> kComposed = {
    "RegisterLabel", "KeyRegisterLabel",  "IndirectRadio",     "AddressLabel", "SourceLabel",
    "SamplesLabel",  "FullIndirectCheck", "ZeroIndirectCheck", "DotLabel",     "HelpButton"};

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
    for (DialogFamily f :
         {DialogFamily::Text, DialogFamily::Register, DialogFamily::Lamp, DialogFamily::BitSwitch,
          DialogFamily::Trend, DialogFamily::Bar, DialogFamily::DynamicText,
          DialogFamily::FunctionKey, DialogFamily::AsciiChinese}) {
        QWidget *d = dialogs.dialog(f);
        const QString window = d->objectName();
        const auto add = [&](const QString &key, const QString &text) {
            if (!text.trimmed().isEmpty()) {
                texts[(window + "." + key).toStdString()] = text;
            }
        };
        if (f != DialogFamily::Trend) {
            add("Caption", d->windowTitle());
        }
        for (QObject *o : d->findChildren<QObject *>()) {
            const QString name = o->objectName();
            if (name.isEmpty() || kComposed.count(name)) {
                continue;
            }
            if (auto *b = qobject_cast<QAbstractButton *>(o)) {
                add(name + ".Caption", b->text());
            } else if (auto *l = qobject_cast<QLabel *>(o)) {
                if (window != "GroupBoxLamp" || (name != "BackLabel" && name != "FrontLabel")) {
                    add(name + ".Caption", l->text()); // the lamp's "OFF:" and "ON:" are both
                }
            } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
                add(name + ".Caption", g->title());
            } else if (auto *t = qobject_cast<QTabWidget *>(o)) {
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
    for (const auto &[key, text] : dialogTexts(*dialogs)) {
        EXPECT_TRUE(english.count(key)) << "apeng.ini lacks " << key;
        const auto zh = chinese.find(key);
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
    const auto before = dialogTexts(*dialogs);
    const QStringList conditions = {listOf(d, "ConditionList")->itemText(0),
                                    listOf(d, "ConditionList")->itemText(2)};

    applyLanguageLines(linesOf(kEnglishLanguageFile));
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Register attribute"));
    EXPECT_EQ(checkOf(d, "EntryCheck")->text(), QStringLiteral("Entry permitted"));
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(2), QStringLiteral("When non-zero"));
    EXPECT_EQ(listOf(d, "LevelList")->itemText(5), QStringLiteral("Super"));
    QWidget *funBut = dialogs->dialog(DialogFamily::BitSwitch);
    EXPECT_EQ(control<QTabWidget>(funBut, "PageControl1")->tabText(1), QStringLiteral("Display"));
    // Font lists are the same in both languages, with their "X" and "*".
    EXPECT_EQ(listOf(d, "FontList")->itemText(2), QStringLiteral("32*32"));
    EXPECT_EQ(listOf(d, "FontList")->itemText(1), QStringLiteral("24X24"));

    applyLanguageLines(linesOf(kChineseLanguageFile));
    EXPECT_EQ(dialogTexts(*dialogs), before);
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(0), conditions[0]);
    EXPECT_EQ(listOf(d, "ConditionList")->itemText(2), conditions[1]);
}

} // namespace
} // namespace atelion::test
