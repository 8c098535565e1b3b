/*
 * Checks the language files and the walker that applies "Window.Component.Property=value" lines to
 * live widgets. translatableTexts gathers the user-readable texts of five named top-level windows
 * under keys of that same form. Tests compare those texts with the English and Chinese files and
 * check that switching to English and back restores them. Further tests confirm that Qt's own
 * dialogs follow the language. WalkerTest builds a small named form to exercise the key forms,
 * including paths through a group box, class-and-index names, list items and hints, and the error
 * that stops a file at its first bad line.
 */
#include "tests/app/ui_fixture.h"

#include "app/language_applier.h"
#include "app/save_backup_dialog.h"
#include "editor/structure_page.h"
#include "platform/data_dir.h"
#include "ui/ui_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace atelion::test {
namespace {

std::vector<LanguageLine> lines(const char *text)
{
    // A thin wrapper so that cases can be written as literal multi-line text.
    return parseLanguageText(text);
}

// Joins each line's path with dots, so {"MainFrm","FileNewItem","Caption"} becomes
// "MainFrm.FileNewItem.Caption". A repeated key keeps the last value.
std::map<std::string, std::string> keysOf(const std::filesystem::path &file)
{
    std::map<std::string, std::string> keys;
    for (const LanguageLine &l : readLanguageFile(file)) {
        std::string key;
        for (const std::string &p : l.path) {
            key += (key.empty() ? "" : ".") + p;
        }
        keys[key] = l.value;
    }
    return keys;
}

// Walks up the parents to the first widget that is a window, passing over menus. Menus count as
// windows themselves, so without this a menu's actions would not belong to the frame that holds
// the menu.
QWidget *owningWindow(QObject *o)
{
    for (QObject *p = o; p; p = p->parent()) {
        auto *w = qobject_cast<QWidget *>(p);
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w)) {
            return w;
        }
    }
    return nullptr;
}

// Every text a user reads in the windows that exist, as "Window.Component.Property".
std::map<std::string, QString> translatableTexts()
{
    // Components left out of the comparison because their texts are composed at run time, as are
    // the status panels below.
    static const std::set<QString> composed = {"LastFileOpenItem", "ChineseItem", "EnglishItem",
                                               "DescriptionLabel", "Clr"};
    std::map<std::string, QString> texts;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QString window = top->objectName();
        // Only these five windows are compared; any other top-level widget is ignored.
        if (window != "MainFrm" && window != "ForSav" && window != "Npagefor" &&
            window != "Cpagefor" && window != "ForStart") {
            continue;
        }
        const auto add = [&](const QString &component, const char *property, QString text) {
            // Blank or whitespace-only texts are not recorded, so empty captions need no language
            // line.
            if (!text.trimmed().isEmpty()) {
                texts[(window + "." + component + "." + property).toStdString()] = text;
            }
        };
        if (window != "MainFrm") {
            // Only dialogs record their title as a Caption key.
            texts[(window + ".Caption").toStdString()] = top->windowTitle();
        }
        for (QObject *o : top->findChildren<QObject *>()) {
            if (owningWindow(o) != top) {
                continue; // a dialog's component
            }
            const QString name = o->objectName();
            if (name.isEmpty() || composed.count(name) || name.startsWith("StatusPanel")) {
                continue;
            }
            if (auto *a = qobject_cast<QAction *>(o)) {
                add(name, "Caption", a->text());
                const auto users = a->associatedObjects();
                const bool onToolbar = std::any_of(users.begin(), users.end(), [](QObject *u) {
                    return qobject_cast<QToolBar *>(u) != nullptr;
                });
                // A hint is recorded when the action sits on a toolbar, or when its tooltip is not
                // simply its text with the accelerator removed, which is the case where the
                // tooltip was set on its own.
                if (onToolbar || a->toolTip() != withoutAccelerator(a->text())) {
                    add(name, "Hint", a->toolTip());
                }
            } else if (auto *m = qobject_cast<QMenu *>(o)) {
                add(name, "Caption", m->title());
            } else if (auto *t = qobject_cast<QToolBar *>(o)) {
                add(name, "Caption", t->windowTitle());
            } else if (auto *b = qobject_cast<QAbstractButton *>(o)) {
                add(name, "Caption", b->text());
            } else if (auto *l = qobject_cast<QLabel *>(o)) {
                add(name, "Caption", l->text());
            } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
                add(name, "Caption", g->title());
            }
        }
    }
    return texts;
}

using LanguageTest = UiFixture;

TEST_F(LanguageTest, everyTextHasAnEnglishAndAChineseLine)
{
    const auto english = keysOf(dataDir() / kEnglishLanguageFile);
    const auto chinese = keysOf(dataDir() / kChineseLanguageFile);
    // The interface starts in Chinese, so the Chinese file must hold each current text exactly,
    // while the English file need only hold the key. Equal sizes then rule out extra keys in
    // either file.
    for (const auto &[key, text] : translatableTexts()) {
        EXPECT_TRUE(english.count(key)) << "apeng.ini lacks " << key << "=" << text.toStdString();
        const auto zh = chinese.find(key);
        EXPECT_TRUE(zh != chinese.end() && zh->second == text.toStdString())
            << "apchs.ini should hold " << key << "=" << text.toStdString();
    }
    EXPECT_EQ(english.size(), chinese.size());
}

TEST_F(LanguageTest, switchingToEnglishAndBackRestoresTheChineseTexts)
{
    window->files().FileNew();
    const auto before = translatableTexts();
    window->action("EnglishItem")->trigger();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_EQ(uiLanguage(), Language::English);
    EXPECT_EQ(window->action("FileNewItem")->text(), QStringLiteral("&New..."));
    EXPECT_EQ(window->menu("FileMenu")->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->files().saveBackupDialog()->windowTitle(), QStringLiteral("Save and backup"));
    // Texts composed in code follow the language.
    EXPECT_EQ(window->pageTabCaption(), QStringLiteral(" Window sum: 1"));
    EXPECT_EQ(window->pages().jumpList()[0], QStringLiteral("Current page"));
    EXPECT_EQ(window->pageTree()->topLevelItem(0)->text(0), QStringLiteral("Project"));

    window->action("ChineseItem")->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(uiLanguage(), Language::Chinese);
    EXPECT_TRUE(window->action("ChineseItem")->isChecked());
    EXPECT_FALSE(window->action("EnglishItem")->isChecked());
    // After the round trip every gathered text equals its Chinese original.
    EXPECT_EQ(translatableTexts(), before);
    EXPECT_EQ(window->pageTabCaption(), QStringLiteral(" 画面数: 1"));
}

TEST_F(LanguageTest, propertyNotListedInTheChineseFileKeepsItsEnglishText)
{
    // Applying a line changes only the property it names: FileNewItem keeps the English text from
    // the full file.
    applyLanguageFile(dataDir() / kEnglishLanguageFile);
    applyLanguageLines(lines("MainFrm.FileOpenItem.Caption=打开(&O)...\n"));
    EXPECT_EQ(window->action("FileOpenItem")->text(), QStringLiteral("打开(&O)..."));
    EXPECT_EQ(window->action("FileNewItem")->text(), QStringLiteral("&New..."));
}

// Qt's own dialogs and buttons (button boxes, the file and colour dialogs) speak the interface
// language too.
TEST_F(LanguageTest, qtOwnDialogsAndButtonsFollowTheInterfaceLanguage)
{
    // Standard OK and Cancel, the file dialog's folder label, the colour dialog's basic colours.
    const auto qtTexts = [] {
        // The widgets are built anew on each call, so they pick up the translation installed at
        // that moment. Non-native dialogs are requested so that Qt's own labels, such as
        // lookInLabel, exist.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        const QList<QLabel *> colourLabels = colours.findChildren<QLabel *>();
        return (box.button(QDialogButtonBox::Ok)->text() + "|" +
                box.button(QDialogButtonBox::Cancel)->text() + "|" +
                files.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text() + "|" +
                (colourLabels.isEmpty() ? QString() : colourLabels.front()->text()))
            .toStdString();
    };
    struct Case
    {
        const char *name;
        Language language;
        const char *expected;
    };
    const Case cases[] = {
        {"at start", Language::Chinese, "确定|取消|查找范围：|基本颜色(&B)"},
        {"English", Language::English, "OK|Cancel|Look in:|&Basic colors"},
        {"back to Chinese", Language::Chinese, "确定|取消|查找范围：|基本颜色(&B)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Switches only when the language differs, so the first case checks the start-up state as
        // it is.
        if (c.language != uiLanguage()) {
            window->view().setLanguage(c.language);
        }
        EXPECT_EQ(qtTexts(), c.expected);
    }
}

// A small window of our own with a list, to drive the key walker through all its forms.
class WalkerTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_form = std::make_unique<QWidget>();
        m_form->setObjectName("TestFrm");
        // The layouts parent the combo box, group and labels under the form, so the walker finds
        // them as its components.
        auto *layout = new QVBoxLayout(m_form.get());
        m_combo = new QComboBox;
        m_combo->setObjectName("ComboBox1");
        m_combo->addItems({"a", "b", "c"});
        auto *group = new QGroupBox("group");
        group->setObjectName("GroupBox1");
        auto *inner = new QVBoxLayout(group);
        m_label = new QLabel("first");
        m_label->setObjectName("Label1");
        inner->addWidget(m_label);
        // This label has no object name, so it can only be reached by class and index, as
        // QLabel(1).
        m_unnamed = new QLabel("second");
        inner->addWidget(m_unnamed);
        layout->addWidget(m_combo);
        layout->addWidget(group);
    }
    void TearDown() override
    {
        m_form.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<QWidget> m_form;
    QComboBox *m_combo = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_unnamed = nullptr;
};

QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) {
        l << c->itemText(i);
    }
    return l;
}

TEST_F(WalkerTest, keysReachComponentsIndexesListsAndProperties)
{
    // Label1 is reached both through its group and directly. The two-item list replaces only the
    // first two of three entries, leaving "c". A blank hint value is accepted.
    applyLanguageLines(lines("TestFrm.Caption=Test window\n"
                             "TestFrm.ComboBox1.Items.Text=x\\ny\\n\n"
                             "TestFrm.GroupBox1.Label1.Caption=First\n"
                             "TestFrm.QLabel(1).Caption=Second\n"
                             "TestFrm.ComboBox1.Hint=  \n"
                             "TestFrm.Label1.Hint=Tip\n"));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Test window"));
    EXPECT_EQ(items(m_combo), QStringList({"x", "y", "c"}));
    EXPECT_EQ(m_label->text(), QStringLiteral("First"));
    EXPECT_EQ(m_unnamed->text(), QStringLiteral("Second"));
    EXPECT_EQ(m_label->toolTip(), QStringLiteral("Tip"));
    // Reading the list back gives every entry in its current state, the merged x, y and c.
    EXPECT_EQ(languageValue("TestFrm.ComboBox1.Items.Text"), QStringLiteral("x\\ny\\nc\\n"));
}

TEST_F(WalkerTest, badLineStopsTheFileThereAndKeepsTheLinesBefore)
{
    struct Case
    {
        const char *name;
        const char *badLine;
        const char *error;
    };
    // The four-item list fails at index 3 because the combo box has only three entries. An unknown
    // component is reported as an unknown property, because the name is then read as a property of
    // the window.
    const Case cases[] = {
        {"list longer than the list", "TestFrm.ComboBox1.Items.Text=1\\n2\\n3\\n4\\n",
         "Line 2: List index out of bounds (3)"},
        {"unknown window", "NoFrm.Label1.Caption=x", "Line 2: Window \"NoFrm\" does not exist"},
        {"unknown component read as property", "TestFrm.Nothing.Caption=x",
         "Line 2: Property \"Nothing\" does not exist"},
        {"unknown property", "TestFrm.Label1.Colour=x",
         "Line 2: Property \"Colour\" does not exist"},
        {"index past the components", "TestFrm.QLabel(9).Caption=x",
         "Line 2: Property \"QLabel(9)\" does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_label->setText("first");
        m_combo->setItemText(0, "a");
        const std::string text = std::string("TestFrm.Label1.Caption=Before\n") + c.badLine +
                                 "\nTestFrm.ComboBox1.Items.Text=after\\n\n";
        try {
            applyLanguageLines(lines(text.c_str()));
            // Reached only if no LanguageError was thrown.
            ADD_FAILURE() << "no error";
        } catch (const LanguageError &e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(m_label->text(), QStringLiteral("Before"));
        EXPECT_EQ(m_combo->itemText(0), QStringLiteral("a"));
    }
}

TEST_F(WalkerTest, missingLanguageFileIsAnError)
{
    // A file that does not exist raises LanguageError rather than applying nothing.
    EXPECT_THROW(applyLanguageFile(path("none.ini").toStdString()), LanguageError);
}

} // namespace
} // namespace atelion::test
