// The page properties dialog on its own: what it shows of a page, the key rows by protocol and
// panel model, the jump controls, the renumber check and what it stores.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "organs/page_jumps.h"
#include "organs/panel_keys.h"
#include "organs/ui/page_properties_dialog.h"

#include <QApplication>
#include <QListWidget>

namespace atelion::test {
namespace {

// The page dialog is built directly, not through the dispatcher. Pages 5 and 7 exist beside page
// 1, and refresh gives the dialog the jump list and key names the way the main window does.
class PagePropertiesDialog : public OrganDialogFixture
{
protected:
    // The page under edit; page 7 also exists, so renumbering to 7 is refused while 6 is free.
    static constexpr int kOwnPage = 5;

    void SetUp() override
    {
        OrganDialogFixture::SetUp();
        store->InitPage(kOwnPage, "Five");
        store->InitPage(7, "Seven");
        // Built after the pages exist, so the jump list that refresh makes includes them.
        dialog = std::make_unique<TGroupBoxMenu>();
        refresh();
    }
    void TearDown() override
    {
        // The dialog goes before the base teardown clears the hooks and the dispatcher.
        dialog.reset();
        OrganDialogFixture::TearDown();
    }
    // What the main window's page list hands the dialog.
    void refresh()
    {
        // The targets come from the store in the current UI language, so refresh must run again
        // after pages, language or panel model change.
        QStringList targets;
        for (const std::string &t : jumpList(*store, uiLanguage())) {
            targets << QString::fromStdString(t);
        }
        dialog->setJumpList(targets);
        // The key names depend on the PanelModel setting; kKeyRowCount names are asked for.
        dialog->setKeyNames(panelKeyNames(get(*store, settings::PanelModel), kKeyRowCount));
    }
    std::string attrText(int page, int i) const { return std::string(store->pageAttr(page, i)); }
    QListWidget *keys() const { return control<QListWidget>(dialog.get(), "KeyGrid"); }

    std::unique_ptr<TGroupBoxMenu> dialog;
};

TEST_F(PagePropertiesDialog, showsThePage)
{
    struct Case
    {
        const char *name;
        const char *number, *colour, *offset;
        int shownNumber;
        std::uint32_t shownColour;
        int shownOffset;
    };
    // Each case overwrites three page texts and reloads. Text that is not a number falls back: a
    // colour of "red" shows white 0xFFFFFF, an offset of "x" shows 0, and an empty number shows
    // page 5's own number.
    const Case cases[] = {
        {"numbers as stored", "5", "255", "120", 5, 255, 120},
        {"a colour that is not a number shows white", "5", "red", "0", 5, 0xFFFFFF, 0},
        {"an offset that is not a number shows 0", "5", "0", "x", 5, 0, 0},
        {"a number text that is not a number shows the record's", "", "0", "0", 5, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->setText(kOwnPage, col::PageAttr, attr::Number, c.number);
        store->setText(kOwnPage, col::PageAttr, attr::Background, c.colour);
        store->setText(kOwnPage, col::PageAttr, attr::AddressOffset, c.offset);
        dialog->load(*store, kOwnPage);
        EXPECT_EQ(spinOf(dialog.get(), "PageNumberSpin")->value(), c.shownNumber);
        EXPECT_EQ(editOf(dialog.get(), "PageNameEdit")->text(), QStringLiteral("Five"));
        EXPECT_EQ(swatchOf(dialog.get(), "BackSwatch")->colour(), c.shownColour);
        EXPECT_EQ(spinOf(dialog.get(), "OffsetSpin")->value(), c.shownOffset);
    }
    // Once shown, the name edit has the focus with the whole name selected, so typing replaces it.
    dialog->show();
    EXPECT_EQ(dialog->focusWidget(), editOf(dialog.get(), "PageNameEdit"));
    EXPECT_EQ(editOf(dialog.get(), "PageNameEdit")->selectedText(), QStringLiteral("Five"));
    dialog->hide();
}

TEST_F(PagePropertiesDialog, keyRowsFollowProtocolAndModel)
{
    struct Case
    {
        const char *name;
        int protocol, model;
        int rows;
        bool offsetShown;
        const char *row5, *row10;
    };
    // Protocols 2 and 1 give 20 rows with the offset panel, and protocol 10 gives 22 rows without
    // it. The last row reads [7]键 for 20 rows and [9]键 for 22. Model 64 + 3 names keys exactly as
    // model 3 does.
    const Case cases[] = {
        {"protocol 2: 20 rows and the offset", 2, 0, 20, true, "[CLR]键", "[ESC]键"},
        {"protocol 10: 22 rows, no offset", 10, 0, 22, false, "[CLR]键", "[ESC]键"},
        {"model 3 names its keys", 10, 3, 22, false, "[F6]键", "[监视]键"},
        {"the model's high bits do not count", 1, 64 + 3, 20, true, "[F6]键", "[监视]键"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set(*store, settings::Link1Protocol, static_cast<std::uint16_t>(c.protocol));
        set(*store, settings::PanelModel, static_cast<std::uint16_t>(c.model));
        // refresh re-reads the panel model for key names; load then reads the protocol for the row
        // count.
        refresh();
        dialog->load(*store, kOwnPage);
        EXPECT_EQ(keys()->count(), c.rows);
        EXPECT_EQ(keys()->item(5)->text(), QString::fromUtf8(c.row5));
        EXPECT_EQ(keys()->item(10)->text(), QString::fromUtf8(c.row10));
        EXPECT_EQ(keys()->item(c.rows - 1)->text(),
                  QStringLiteral("[%1]键").arg(c.rows == 22 ? 9 : 7));
        // isHidden is checked rather than isVisible, because the dialog is never shown here and
        // isVisible is false for every child of a hidden window.
        EXPECT_EQ(!control<QWidget>(dialog.get(), "OffsetPanel")->isHidden(), c.offsetShown);
    }
}

TEST_F(PagePropertiesDialog, jumpControlsFollowTheSelectedRow)
{
    // Row 0 jumps to page 7, row 1 holds text that is not a number, and row 2 holds 250, the
    // target whose cases show the password panel.
    store->setText(kOwnPage, col::PageAttr, attr::FirstKeyJump + 0, "7");
    store->setText(kOwnPage, col::PageAttr, attr::FirstKeyJump + 1, "F2");
    store->setText(kOwnPage, col::PageAttr, attr::FirstKeyJump + 2, "250");
    dialog->load(*store, kOwnPage);
    QComboBox *list = listOf(dialog.get(), "JumpList");
    QSpinBox *spin = spinOf(dialog.get(), "JumpSpin");
    QWidget *password = control<QWidget>(dialog.get(), "PasswordPanel");
    struct Case
    {
        const char *name;
        int row;
        int target;
        const char *label;
        bool passwordShown;
    };
    // The list index equals the target page number, for example index 7 for page 7, and a target
    // that is not a number shows 0. The label names key F(row + 1).
    const Case cases[] = {
        {"a page", 0, 7, "按 [F1]键 跳转至:", false},
        {"a target that is not a number shows the current page", 1, 0, "按 [F2]键 跳转至:", false},
        {"the password page offers the page after login", 2, 250, "按 [F3]键 跳转至:", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        keys()->setCurrentRow(c.row);
        EXPECT_EQ(list->currentIndex(), c.target);
        EXPECT_EQ(spin->value(), c.target);
        EXPECT_EQ(control<QLabel>(dialog.get(), "JumpLabel")->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(!password->isHidden(), c.passwordShown);
    }
    // The spin and the list follow each other; nothing reaches the page before OK.
    const auto before = store->record(kOwnPage);
    // A snapshot of the page record, to show below that moving the controls writes nothing until
    // OK.
    const std::vector<std::uint8_t> bytes(before.begin(), before.end());
    keys()->setCurrentRow(1);
    // Setting the spin to 250 moves the list to 250 and shows the password panel; setting the list
    // to 12 moves the spin back and hides the panel.
    spin->setValue(250);
    EXPECT_EQ(list->currentIndex(), 250);
    EXPECT_FALSE(password->isHidden());
    list->setCurrentIndex(12);
    EXPECT_EQ(spin->value(), 12);
    EXPECT_TRUE(password->isHidden());
    const auto after = store->record(kOwnPage);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), bytes.begin(), bytes.end()));
}

// Choosing the password page showed the row "login to page" and the dialog grew: OK moved away
// from under the pointer. The dialog is laid out for its largest form.
TEST_F(PagePropertiesDialog, okStaysInPlaceWhenThePasswordRowAppears)
{
    // Row 0 targets 7, so the panel is hidden; row 1 targets 250, so the panel is shown. Switching
    // rows is the only change between the two measurements.
    store->setText(kOwnPage, col::PageAttr, attr::FirstKeyJump + 0, "7");
    store->setText(kOwnPage, col::PageAttr, attr::FirstKeyJump + 1, "250");
    dialog->load(*store, kOwnPage);
    dialog->show();
    QWidget *ok = control<QWidget>(dialog.get(), "OkButton");
    QWidget *password = control<QWidget>(dialog.get(), "PasswordPanel");
    keys()->setCurrentRow(0);
    // Lets pending layout and show events run before the size and the OK position are measured.
    QApplication::processEvents();
    ASSERT_TRUE(password->isHidden());
    const QSize size = dialog->size();
    // OK's top-left corner in dialog coordinates, compared after the panel appears.
    const QPoint okAt = ok->mapTo(dialog.get(), QPoint(0, 0));
    keys()->setCurrentRow(1);
    QApplication::processEvents();
    ASSERT_FALSE(password->isHidden());
    EXPECT_EQ(dialog->size(), size);
    EXPECT_EQ(ok->mapTo(dialog.get(), QPoint(0, 0)), okAt);
    dialog->hide();
}

TEST_F(PagePropertiesDialog, storesWhatChangedWhenAsked)
{
    dialog->load(*store, kOwnPage);
    editOf(dialog.get(), "PageNameEdit")->setText(QString::fromUtf8("配方画面"));
    swatchOf(dialog.get(), "BackSwatch")->setColour(0x00FF00);
    spinOf(dialog.get(), "OffsetSpin")->setValue(300);
    spinOf(dialog.get(), "PasswordPageSpin")->setValue(12);
    // A jump edit goes to the row selected at the time: row 3 gets 7 through the list, and row 21
    // gets 251 through the spin.
    keys()->setCurrentRow(3);
    listOf(dialog.get(), "JumpList")->setCurrentIndex(7);
    keys()->setCurrentRow(21);
    spinOf(dialog.get(), "JumpSpin")->setValue(251);
    // An empty optional means no refusal; the number is still 5, so renumberedTo has no value.
    ASSERT_FALSE(dialog->validate().has_value());
    EXPECT_FALSE(dialog->renumberedTo().has_value());
    dialog->store(*store, kOwnPage);
    // The password page is a project setting, written by storeSettings apart from the page's own
    // attributes.
    dialog->storeSettings(*store);
    EXPECT_EQ(attrText(kOwnPage, attr::Name), gbk("配方画面"));
    EXPECT_EQ(attrText(kOwnPage, attr::Number), "5");
    // The colour is stored as decimal text: 0x00FF00 is 65280.
    EXPECT_EQ(attrText(kOwnPage, attr::Background), "65280");
    EXPECT_EQ(attrText(kOwnPage, attr::AddressOffset), "300");
    EXPECT_EQ(attrText(kOwnPage, attr::FirstKeyJump + 3), "7");
    EXPECT_EQ(attrText(kOwnPage, attr::FirstKeyJump + 21), "251");
    EXPECT_EQ(attrText(kOwnPage, attr::FirstKeyJump + 0), ""); // untouched rows stay as they were
    EXPECT_EQ(get(*store, settings::PasswordPage), 12u);
}

TEST_F(PagePropertiesDialog, renumberingToAUsedPageIsRefused)
{
    struct Case
    {
        const char *name;
        Language language;
        int number;
        const char *message; // nullptr: accepted
    };
    const Case cases[] = {
        {"a free number", Language::Chinese, 6, nullptr},
        {"a used page", Language::Chinese, 7, "7 号画面已存在 ！"},
        {"a used page in English", Language::English, 7, "Window7 already exists ！"},
    };
    // accepted is set only by the dialog's accepted signal, so a refused accept leaves it false.
    bool accepted = false;
    QObject::connect(dialog.get(), &QDialog::accepted, [&] { accepted = true; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUiLanguage(c.language);
        messages.clear();
        accepted = false;
        dialog->load(*store, kOwnPage);
        dialog->show();
        QSpinBox *number = spinOf(dialog.get(), "PageNumberSpin");
        number->setValue(c.number);
        // accept validates first. A used number is refused with one message, the dialog stays
        // open, the field shows 5 again and takes the focus, and no renumbering is reported.
        dialog->accept();
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(number->value(), kOwnPage); // the field shows the page's number again
            EXPECT_EQ(dialog->focusWidget(), number);
            EXPECT_FALSE(dialog->renumberedTo().has_value());
        } else {
            EXPECT_EQ(dialog->renumberedTo(), c.number);
        }
        dialog->hide();
    }
}

} // namespace
} // namespace atelion::test
