// The project tool windows driven as the user drives them: register lookup on the example
// project and its address field, organ statistics, batch modify (refusals and one run), the
// used-data preview and the grid attributes.
#include "ui_fixture.h"

#include "app/project_tool_commands.h"
#include "editor/page_canvas.h"
#include "editor/page_background.h"
#include "editor/page_shapes.h"
#include "editor/structure_page.h"
#include "editor/tools/batch_perfect_form.h"
#include "editor/tools/count_stat_form.h"
#include "editor/tools/grid_attribute_form.h"
#include "editor/tools/lookup_form.h"
#include "editor/tools/used_data_preview.h"
#include "platform/data_dir.h"
#include "ui/color_swatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace atelion::test {
namespace {

// Opens the example project, answers modal dialogs by type and writes organs straight into the
// page store.
class ProjectToolsTest : public UiFixture
{
protected:
    void openExample()
    {
        // chosenFiles answers the next file dialog, so FileOpen opens the example from the data
        // directory's Examples folder.
        chosenFiles = {
            QString::fromStdString((dataDir() / "Examples" / "茶叶整形机.QV3").string())};
        window->files().FileOpen();
        ASSERT_TRUE(window->projectOpen());
    }

    // The next modal dialog of type T is handed to `act`, which answers it.
    template <typename T>
    void onDialog(std::function<int(T &)> act)
    {
        // A dialog of any other type is rejected without calling act. Each call replaces
        // runDialog, so only the latest onDialog applies.
        uiHooks().runDialog = [act](QDialog &d) {
            auto *dialog = dynamic_cast<T *>(&d);
            return dialog ? act(*dialog) : int(QDialog::Rejected);
        };
    }

    // Writes organ `type` into `slot` at 10 + slot in both directions, sized width x 20, so
    // different slots never share a position.
    void putOrgan(int page, int slot, int type, std::uint16_t width = 40)
    {
        changePage(page, [&](PageStore &s) {
            s.set(page, col::OrganType, slot, static_cast<std::uint8_t>(type));
            s.set(page, col::OrganLeft, slot, std::uint16_t(10 + slot));
            s.set(page, col::OrganTop, slot, std::uint16_t(10 + slot));
            s.set(page, col::OrganWidth, slot, width);
            s.set(page, col::OrganHeight, slot, std::uint16_t{20});
        });
    }
};

// The first organ of the example that the query of `kind` would name, as a query.
std::optional<LookupQuery> queryOfExample(const PageStore &s, LookupKind kind)
{
    for (int p = 1; p <= kMaxPage; ++p) {
        for (int slot = 0; s.IsPageUsed(p) && slot < kSlotCount; ++slot) {
            const int t = s.organType(p, slot);
            const int op = s.get(p, col::OrganOperand, slot);
            LookupQuery q;
            q.kind = kind;
            if (kind == LookupKind::Word && t == 2) {
                q.device = (op >> 4) & 7;
                q.address = s.get(p, col::OrganAddress, slot);
                return q;
            }
            if (kind == LookupKind::Bit && (t == 3 || t == 34)) {
                q.link = (op >> 7) + 1;
                q.device = (op >> 4) & 7;
                q.address = s.get(p, col::OrganAddress, slot);
                return q;
            }
            if (kind == LookupKind::Other && t == 8 &&
                (s.get(p, col::OrganFlags, slot) & 8) != 0 &&
                s.get(p, col::OrganParamB, slot) == 0) {
                q.address = s.get(p, col::OrganValueA, slot);
                return q;
            }
        }
    }
    return std::nullopt;
}

// Fills the window as a user would. The link goes from 1-based to a 0-based index. The address is
// formatted after the device is chosen, so it uses that device's notation.
void enterQuery(TLookupFrm &lookup, const LookupQuery &q)
{
    lookup.kind()->setCurrentIndex(static_cast<int>(q.kind));
    lookup.link()->setCurrentIndex(q.link - 1);
    lookup.device()->setCurrentIndex(q.device);
    lookup.address()->setText(QString::fromStdString(formatAddress(q.address, lookup.notation())));
}

TEST_F(ProjectToolsTest, lookupOnTheExampleListsWhatTheCoreFindsAndOpensTheFoundOrgan)
{
    openExample();
    window->action("RegisterLookupItem")->trigger();
    TLookupFrm *lookup = window->tools().lookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_TRUE(lookup->isVisible());
    const PageStore &store = window->store();
    QString lastCaption;
    int lastSlot = -1;
    for (const LookupKind kind : {LookupKind::Word, LookupKind::Bit, LookupKind::Other}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::optional<LookupQuery> q = queryOfExample(store, kind);
        if (!q) {
            continue; // the example has no organ of this kind
        }
        enterQuery(*lookup, *q);
        lookup->findChild<QPushButton *>(QStringLiteral("FindButton"))->click();
        // findRegister is the core search. The window's rows must match it one to one: column 0
        // holds the page caption, column 1 some text and column 2 the slot, which stays hidden.
        const std::vector<LookupHit> hits = findRegister(store, *q);
        ASSERT_FALSE(hits.empty());
        QTreeWidget *rows = lookup->results();
        ASSERT_EQ(rows->topLevelItemCount(), static_cast<int>(hits.size()));
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            EXPECT_EQ(rows->topLevelItem(i)->text(0), TStructureP::captionOf(store, hits[i].page));
            EXPECT_EQ(rows->topLevelItem(i)->text(2).toInt(), hits[i].slot);
            EXPECT_FALSE(rows->topLevelItem(i)->text(1).isEmpty());
        }
        EXPECT_TRUE(rows->isColumnHidden(2));
        EXPECT_EQ(lookup->windowTitle(),
                  QStringLiteral("寄存器查找 -> 共计: %1 条").arg(hits.size()));
        lastCaption = rows->topLevelItem(0)->text(0);
        lastSlot = hits[0].slot;
        // Double-clicking a row opens its page (every editor is closed first) and frames it.
        window->action("CloseAllItem")->trigger();
        QApplication::processEvents();
        emit rows->itemDoubleClicked(rows->topLevelItem(0), 0);
        TStructureP *editor = window->activeEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->caption(), lastCaption);
        EXPECT_EQ(window->state().SelectedSlot, lastSlot);
        // Shape1 must take the geometry of the found organ's preview, and Shape2 must be filled
        // red.
        auto *frame = editor->findChild<QWidget *>(QStringLiteral("Shape1"));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisibleTo(editor));
        EXPECT_EQ(frame->geometry(), editor->preview(lastSlot)->geometry());
        EXPECT_EQ(editor->findChild<SquareShape *>(QStringLiteral("Shape2"))->fill(),
                  QColor(Qt::red));
    }
    ASSERT_GE(lastSlot, 0);
    // A second double-click finds the window open and frames the organ there as well.
    window->state().SelectedSlot = -1;
    emit lookup->results()->itemDoubleClicked(lookup->results()->topLevelItem(0), 0);
    EXPECT_EQ(window->state().SelectedSlot, lastSlot);
    EXPECT_EQ(window->editors().size(), 1);
}

TEST_F(ProjectToolsTest, lookupCaptionInEnglishAndEscCloses)
{
    openExample();
    window->action("RegisterLookupItem")->trigger();
    ASSERT_NE(window->tools().lookup(), nullptr);
    EXPECT_EQ(window->tools().lookup()->windowTitle(), QStringLiteral("寄存器查找"));
    // F3 after a change of language brings a window in the new language.
    window->view().setLanguage(Language::English);
    window->action("RegisterLookupItem")->trigger();
    TLookupFrm *lookup = window->tools().lookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->windowTitle(), QStringLiteral("Search Register"));
    // The kinds read "Word 寄存器" and "bit 寄存器" in English too.
    EXPECT_EQ(lookup->kind()->itemText(0), QStringLiteral("Word register"));
    EXPECT_EQ(lookup->kind()->itemText(1), QStringLiteral("Bit register"));
    // 65535 is typed before Word is chosen; the kind change resets the field, so 7999 is what the
    // search uses. The title then carries the row count in English.
    lookup->address()->setText(QStringLiteral("65535"));
    lookup->kind()->setCurrentIndex(static_cast<int>(LookupKind::Word));
    lookup->address()->setText(QStringLiteral("7999"));
    lookup->search();
    EXPECT_EQ(lookup->windowTitle(), QStringLiteral("Search Register -> Total: %1 Item")
                                         .arg(lookup->results()->topLevelItemCount()));
    EXPECT_EQ(lookup->results()->headerItem()->text(0), QStringLiteral("The Window name"));
    // Esc is delivered as a key press. After processEvents the tools report no lookup, so the
    // window was deleted, not just hidden.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(lookup, &esc);
    QApplication::processEvents();
    EXPECT_EQ(window->tools().lookup(), nullptr); // closed and deleted
}

// The address field follows the device: decimal or hexadecimal, its limit and hint, and the
// text written back when leaving it.
TEST(LookupAddressField, followsTheDeviceAndIsHeldToItsLimit)
{
    PageStore store;
    DeviceLists lists;
    // Link 1 gives word devices D and R with limits 7999 and 99, and bit devices M, X, W and Y.
    // The cases below show X as hexadecimal and Y as octal, both with limit 255.
    lists.link1 = {{"D", "R"}, {"7999", "99"}, {"M", "X", "W", "Y"}, {"0", "-1", "15", "0"},
                   {"255", "255", "63", "255"}, {}, {"dec", "hex", "word.bit", "oct"}};
    lists.link2 = {{"4x"}, {"9999"}, {"0x"}, {"0"}, {"9999"}, {}, {}};
    lists.LinkUseCount = {"Link 1", "Link 2"};
    TLookupFrm lookup(store, lists);

    constexpr auto Dec = AddressNotation::Decimal;
    struct Case
    {
        LookupKind kind;
        int link;
        int device;
        QString typed;
        QString left; // the text after leaving the field
        QString hint;
        AddressNotation notation;
    };
    // Leaving the field clamps values above the limit and turns empty text into 0. On D, 8500
    // becomes 7999. On X, hex 1ff becomes 0FF. On Y, octal 400 becomes 377. Other allows up to
    // 65535, and link 2's device up to 9999.
    const Case cases[] = {
        {LookupKind::Word, 1, 0, QStringLiteral("8500"), QStringLiteral("7999"),
         QStringLiteral("0 ~ 7999"), Dec},
        {LookupKind::Word, 1, 1, QStringLiteral("42"), QStringLiteral("42"),
         QStringLiteral("0 ~ 99"), Dec},
        {LookupKind::Bit, 1, 1, QStringLiteral("1ff"), QStringLiteral("0FF"),
         QStringLiteral("0 ~ 0FF"), AddressNotation::Hexadecimal},
        {LookupKind::Bit, 1, 2, QStringLiteral(""), QStringLiteral("0"),
         QStringLiteral("0 ~ 63"), Dec},
        {LookupKind::Bit, 1, 3, QStringLiteral("400"), QStringLiteral("377"),
         QStringLiteral("0 ~ 377"), AddressNotation::Octal},
        {LookupKind::Other, 1, 0, QStringLiteral("70000"), QStringLiteral("65535"),
         QStringLiteral("0 ~ 65535"), Dec},
        {LookupKind::Word, 2, 0, QStringLiteral("10000"), QStringLiteral("9999"),
         QStringLiteral("0 ~ 9999"), Dec},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        lookup.kind()->setCurrentIndex(static_cast<int>(c.kind));
        lookup.link()->setCurrentIndex(c.link - 1);
        lookup.device()->setCurrentIndex(c.device);
        // Each change of kind, link or device refills the lists and resets the address to 0.
        EXPECT_EQ(lookup.address()->text(), QStringLiteral("0")); // reset with the lists
        EXPECT_EQ(lookup.notation(), c.notation);
        EXPECT_EQ(lookup.address()->toolTip(), c.hint);
        lookup.address()->setText(c.typed);
        lookup.normaliseAddress();
        EXPECT_EQ(lookup.address()->text(), c.left);
    }
    // Within the limit the text stays as typed.
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Bit));
    lookup.link()->setCurrentIndex(0);
    lookup.device()->setCurrentIndex(1);
    // Hex "a" is 10, within 0FF, so the text stays as typed while the query reads 10.
    lookup.address()->setText(QStringLiteral("a"));
    lookup.normaliseAddress();
    EXPECT_EQ(lookup.address()->text(), QStringLiteral("a"));
    EXPECT_EQ(lookup.query().address, 10);

    // Any digit may be typed; the search refuses one the device's notation lacks, saying why.
    lookup.link()->setCurrentIndex(0);
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Bit));
    lookup.device()->setCurrentIndex(1);
    int pos = 0;
    QString hexText = QStringLiteral("aF9");
    // The validator takes any hex digit in either case and rejects "g". A digit the device's
    // notation lacks therefore gets through typing, and only search refuses it.
    EXPECT_EQ(lookup.address()->validator()->validate(hexText, pos), QValidator::Acceptable);
    QString bad = QStringLiteral("g");
    EXPECT_EQ(lookup.address()->validator()->validate(bad, pos), QValidator::Invalid);
    {
        // AnsweredDialogs records the messages raised while it lives. The expected refusal is
        // built with addressRefusal, and carriage returns become newlines to match the recorded
        // text.
        test::AnsweredDialogs dialogs;
        lookup.device()->setCurrentIndex(3); // Y, octal
        lookup.address()->setText(QStringLiteral("18"));
        lookup.search();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text,
                  uiText(addressRefusal(uiText("地址:", "Address:").toStdString(), "18", 377,
                                        AddressNotation::Octal))
                      .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_EQ(lookup.address()->text(), QStringLiteral("18")); // kept, to be mended
    }

    // The device keeps its index when the list is refilled, or takes the last entry.
    lookup.device()->setCurrentIndex(2);
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Word));
    EXPECT_EQ(lookup.device()->currentIndex(), 1); // the word list has two entries
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Bit));
    EXPECT_EQ(lookup.device()->currentIndex(), 1);
    EXPECT_EQ(lookup.device()->currentText(), QStringLiteral("X"));
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Other));
    EXPECT_EQ(lookup.device()->count(), 1);
    EXPECT_EQ(lookup.device()->currentText(), QStringLiteral("ID"));

    // Opened again: the same lists leave the field alone, a new protocol's lists refill it.
    lookup.kind()->setCurrentIndex(static_cast<int>(LookupKind::Word));
    lookup.address()->setText(QStringLiteral("12"));
    // Identical lists keep the typed 12. A word list changed to DM with limit 9999 refills the
    // device and resets the address to 0.
    lookup.followDeviceLists(lists);
    EXPECT_EQ(lookup.address()->text(), QStringLiteral("12"));
    lists.link1.W_DeviceName = {"DM"};
    lists.link1.W_DeviceMax = {"9999"};
    lookup.followDeviceLists(lists);
    EXPECT_EQ(lookup.address()->text(), QStringLiteral("0"));
    EXPECT_EQ(lookup.device()->currentText(), QStringLiteral("DM"));
    EXPECT_EQ(lookup.addressMax(), 9999);
}

TEST_F(ProjectToolsTest, statisticsCountTheCurrentPageAndSaveItsPicture)
{
    window->files().FileNew();
    // Page 1 gets two type-1 organs and one each of types 2, 34 and 12. The expected counts are 2,
    // 1 and 0 in the first rows, 1 in row 15 and a sum of 4, so type 12 counts nowhere.
    putOrgan(1, 0, 1);
    putOrgan(1, 1, 1);
    putOrgan(1, 5, 2);
    putOrgan(1, 7, 34);
    putOrgan(1, 9, 12); // a code without a name counts nowhere
    QStringList names;
    QStringList counts;
    bool sumInView = false;
    // The save dialog is answered with "stat", and the picture is then read from stat.bmp, so the
    // save adds the extension.
    chosenFiles = {path(QStringLiteral("stat"))};
    onDialog<TCountStatFrm>([&](TCountStatFrm &d) {
        // The names and the counts were two labels whose line heights differed in Chinese, so
        // counts sat beside the wrong names and the sum fell off the bottom: one list now.
        d.show();
        QTreeWidget *list = d.list();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            names << list->topLevelItem(row)->text(0);
            counts << list->topLevelItem(row)->text(1);
        }
        QTreeWidgetItem *sum = list->topLevelItem(list->topLevelItemCount() - 1);
        // The sum is the last row; its rectangle must lie inside the viewport once the dialog is
        // shown.
        sumInView = list->viewport()->rect().contains(list->visualItemRect(sum));
        EXPECT_EQ(d.pageLine(), window->activeEditor()->caption());
        d.findChild<QPushButton *>(QStringLiteral("SaveButton"))->click();
        return int(QDialog::Rejected);
    });
    window->action("OrganStatItem")->trigger();
    const QStringList &n = names;
    const QStringList &c = counts;
    // 18 rows: 16 names, an empty row and the sum.
    ASSERT_EQ(n.size(), 18);
    ASSERT_EQ(c.size(), 18);
    EXPECT_EQ(n[0], QStringLiteral("文本"));
    EXPECT_EQ(n[15], QStringLiteral("位操作开关"));
    EXPECT_EQ(n[16], QString());
    EXPECT_EQ(n[17], QStringLiteral("Sum:"));
    EXPECT_EQ(c[0], QStringLiteral("2"));
    EXPECT_EQ(c[1], QStringLiteral("1"));
    EXPECT_EQ(c[2], QStringLiteral("0"));
    EXPECT_EQ(c[15], QStringLiteral("1"));
    EXPECT_EQ(c[17], QStringLiteral("4"));
    EXPECT_TRUE(sumInView);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].save);
    EXPECT_EQ(fileRequests[0].title, QStringLiteral("输出图形为BMP格式"));
    EXPECT_EQ(fileRequests[0].proposed, QStringLiteral("1号画面统计信息"));
    QImage saved(path(QStringLiteral("stat.bmp")), "BMP");
    EXPECT_FALSE(saved.isNull());
}

// What a refused run shows, and that it changes nothing.
TEST_F(ProjectToolsTest, batchModifyRefusals)
{
    window->files().FileNew();
    putOrgan(1, 0, 1);
    struct Case
    {
        const char *name;
        std::deque<MessageAnswer> answers;
        bool checkRow;
        int start;
        int end;
        std::vector<QString> texts; // shown in order
    };
    // The question lists the target and each checked row under the attribute heading; with no row
    // checked, that part is empty.
    const QString question = QStringLiteral(
        "您选择结果为:\n\n修改项目 = 【文本】\n\n修改属性 = 【宽度:】\n\n           【字体:】"
        "\n\n批量修改后不能被恢复，是否修改 ？");
    // No ends at the question. Yes with the end page below the start adds the range warning. Yes
    // with no row checked adds the no-row warning.
    const Case cases[] = {
        {"No", {MessageAnswer::No}, true, 1, 50, {question}},
        {"end below start",
         {MessageAnswer::Yes},
         true,
         5,
         3,
         {question, QStringLiteral("结束画面号必须大于开始画面号 ！")}},
        {"no row",
         {MessageAnswer::Yes},
         false,
         1,
         50,
         {QStringLiteral("您选择结果为:\n\n修改项目 = 【文本】\n\n修改属性 = "
                         "\n\n批量修改后不能被恢复，是否修改 ？"),
          QStringLiteral("没有选择修改属性 ！")}},
    };
    // A byte copy of the whole store; every refused run must leave it unchanged.
    const std::vector<std::uint8_t> before(window->store().bytes().begin(),
                                           window->store().bytes().end());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers = c.answers;
        bool accepted = true;
        bool startFocused = false;
        onDialog<TBatchPerfectFrm>([&](TBatchPerfectFrm &d) {
            // Focus starts on the end box, so finding it on the start box proves the range warning
            // moved it there.
            d.end()->setFocus();
            d.chooseTarget(BatchTarget::Text);
            d.use(BatchRow::Width)->setChecked(c.checkRow);
            d.use(BatchRow::Font)->setChecked(c.checkRow);
            d.start()->setValue(c.start);
            d.end()->setValue(c.end);
            accepted = d.execute();
            startFocused = d.focusWidget() == d.start();
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        window->action("BatchModifyItem")->trigger();
        EXPECT_FALSE(accepted);
        ASSERT_EQ(messages.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(messages[i].text, c.texts[i]);
        }
        EXPECT_EQ(messages[0].title, QStringLiteral("Bulk Changes"));
        EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
        if (messages.size() > 1) {
            EXPECT_EQ(messages[1].title, QStringLiteral("批量修改"));
        }
        // The page-range warning puts the start page in front of the user.
        EXPECT_EQ(startFocused, c.start > c.end);
        EXPECT_FALSE(window->editors().isEmpty()); // nothing closed
        EXPECT_TRUE(std::equal(before.begin(), before.end(), window->store().bytes().begin()));
    }
}

TEST_F(ProjectToolsTest, batchModifyRunChangesWhatTheCoreChangesWithoutUndo)
{
    window->files().FileNew();
    initPage(2, "Two");
    initPage(4, "Four");
    for (const int page : {1, 2, 4}) {
        putOrgan(page, 0, 1);
        putOrgan(page, 3, 1, 90);
        putOrgan(page, 4, 2);
    }
    // One editor, of a page outside the range: closing it activates no other page.
    window->action("CloseAllItem")->trigger();
    // Deferred deletes run here, so the closed editors are gone before page 4 is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->pages().LookupFrmShow(TStructureP::captionOf(window->store(), 4), -1);
    ASSERT_EQ(window->editors().size(), 1);
    const QPointer<TStructureP> before = window->activeEditor();
    PageStore expected;
    // expected starts as a byte copy of the store. batchModifyPage applied to pages 1 and 2 gives
    // what the run must produce, compared record by record from 0 to kMaxPage.
    std::memcpy(expected.bytes().data(), window->store().bytes().data(), kStoreSize);
    // The undo ring's page and shown bytes are kept to prove that the run takes no snapshot.
    const int undoPage = window->project().undoRing().page();
    const auto shownSpan = window->project().undoRing().shown();
    const std::vector<std::uint8_t> undoShown(shownSpan.begin(), shownSpan.end());
    answers = {MessageAnswer::Yes};
    BatchChange change;
    onDialog<TBatchPerfectFrm>([&](TBatchPerfectFrm &d) {
        d.findChild<QRadioButton *>(QStringLiteral("Target1"))->click(); // 文本
        d.use(BatchRow::Width)->setChecked(true);
        static_cast<QSpinBox *>(d.control(BatchRow::Width))->setValue(50);
        d.use(BatchRow::Transparent)->setChecked(true);
        static_cast<QComboBox *>(d.control(BatchRow::Transparent))->setCurrentIndex(1);
        d.end()->setValue(2);
        // change() is read before Run, so the test can apply the same change through the core
        // function.
        change = d.change();
        d.findChild<QPushButton *>(QStringLiteral("RunButton"))->click();
        return d.result();
    });
    window->action("BatchModifyItem")->trigger();
    EXPECT_EQ(change.target, BatchTarget::Text);
    for (int page = 1; page <= 2; ++page) {
        batchModifyPage(expected, page, change);
    }
    for (int r = 0; r <= kMaxPage; ++r) {
        SCOPED_TRACE(r);
        const auto got = window->store().record(r);
        const auto want = expected.record(r);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
    }
    // 50 entered is stored as 100. Slot 3 on page 4, outside pages 1 to 2, keeps its 90.
    EXPECT_EQ(window->store().get(1, col::OrganWidth, 3), 100); // 50 entered, 100 pixels
    EXPECT_EQ(window->store().get(4, col::OrganWidth, 3), 90);  // outside the range
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The user's page stays open and in view.
    EXPECT_FALSE(before.isNull());
    EXPECT_EQ(window->activeEditor(), before.data());
    ASSERT_EQ(window->editors().size(), 1);
    EXPECT_EQ(window->editors()[0]->pageNumber(), 4);
    // No snapshot was taken: the history shows what it showed before the run.
    EXPECT_EQ(window->project().undoRing().page(), undoPage);
    EXPECT_TRUE(std::ranges::equal(window->project().undoRing().shown(), undoShown));
}

// The run used to close every editor and open another page: the open page shows the change,
// and an undo there goes back to the state before the run, not beyond the user's last edit.
TEST_F(ProjectToolsTest, batchModifyKeepsTheOpenPageShowingTheChange)
{
    window->files().FileNew();
    initPage(2, "Two");
    putOrgan(1, 3, 1);
    window->pages().LookupFrmShow(TStructureP::captionOf(window->store(), 2), -1);
    window->pages().LookupFrmShow(TStructureP::captionOf(window->store(), 1), -1);
    const QPointer<TStructureP> editor = window->activeEditor();
    ASSERT_FALSE(editor.isNull());
    ASSERT_EQ(editor->pageNumber(), 1);
    // editPage and commit record a user edit in the history, moving slot 3's top to 30. The record
    // after that edit is what undo must bring back.
    PageEdit edit = window->project().editPage(1); // the user's last edit before the run
    edit.store().set(1, col::OrganTop, 3, std::uint16_t{30});
    edit.commit(page_change::Organs);
    const auto beforeRun = window->store().record(1);
    const std::vector<std::uint8_t> lastEdit(beforeRun.begin(), beforeRun.end());
    answers = {MessageAnswer::Yes};
    onDialog<TBatchPerfectFrm>([&](TBatchPerfectFrm &d) {
        d.findChild<QRadioButton *>(QStringLiteral("Target1"))->click(); // 文本
        d.use(BatchRow::Width)->setChecked(true);
        static_cast<QSpinBox *>(d.control(BatchRow::Width))->setValue(50);
        d.end()->setValue(2);
        d.findChild<QPushButton *>(QStringLiteral("RunButton"))->click();
        return d.result();
    });
    window->action("BatchModifyItem")->trigger();
    // Deferred deletes run first, so the QPointer would read null if the run had closed the
    // editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(window->activeEditor(), editor.data());
    EXPECT_EQ(window->editors().size(), 2);
    EXPECT_EQ(window->store().get(1, col::OrganWidth, 3), 100);
    ASSERT_NE(editor->preview(3), nullptr);
    // The open editor's preview of slot 3 already shows the new width, without reopening the page.
    EXPECT_EQ(editor->preview(3)->width(), 100);
    ASSERT_TRUE(window->project().undo(1));
    EXPECT_TRUE(std::ranges::equal(window->store().record(1), lastEdit));
}

// A click in an editor used to send the lookup behind the main window: it is a tool window of
// the main window, which the window system keeps above its owner.
TEST_F(ProjectToolsTest, lookupIsAToolWindowOfTheMainWindow)
{
    openExample();
    window->action("RegisterLookupItem")->trigger();
    TLookupFrm *lookup = window->tools().lookup();
    ASSERT_NE(lookup, nullptr);
    ASSERT_NE(lookup->windowHandle(), nullptr);
    // A Qt::Tool window with the main window as transient parent is kept above that window.
    EXPECT_EQ(lookup->windowHandle()->type(), Qt::Tool);
    EXPECT_EQ(lookup->windowHandle()->transientParent(), window->windowHandle());
}

TEST_F(ProjectToolsTest, batchModifyRowsFollowTheTarget)
{
    // The form is built directly for page 7, without a modal run, so its rows can be inspected.
    TBatchPerfectFrm d(7);
    d.chooseTarget(BatchTarget::Register);
    d.use(BatchRow::Level)->setChecked(true);
    d.chooseTarget(BatchTarget::Rectangle);
    EXPECT_FALSE(d.use(BatchRow::Level)->isChecked()); // a new target unchecks every row
    // A row is visible exactly when batchRowOffered allows it for the target.
    for (int i = 0; i < kBatchRows; ++i) {
        EXPECT_EQ(d.use(static_cast<BatchRow>(i))->isVisibleTo(&d),
                  batchRowOffered(BatchTarget::Rectangle, static_cast<BatchRow>(i)));
    }
    d.use(BatchRow::Back)->setChecked(true);
    EXPECT_TRUE(d.question().contains(QStringLiteral("【边线:】")));
    // CurrentPageButton sets both start and end to the page given to the constructor.
    d.findChild<QPushButton *>(QStringLiteral("CurrentPageButton"))->click();
    EXPECT_EQ(d.startPage(), 7);
    EXPECT_EQ(d.endPage(), 7);
}

TEST_F(ProjectToolsTest, usedDataPreviewOfTheActiveEditor)
{
    window->files().FileNew();
    // Page 1 gets its own size, 240x128; its picture is one pixel larger each way, 241x129.
    changePage(1, [](PageStore &s) {
        s.setText(1, col::PageAttr, attr::OwnSize, "Y");
        s.setText(1, col::PageAttr, attr::OwnWidth, "240");
        s.setText(1, col::PageAttr, attr::OwnHeight, "128");
    });
    putOrgan(1, 0, 2);
    window->action("CloseAllItem")->trigger();
    window->pages().LookupFrmShow(TStructureP::captionOf(window->store(), 1), 0);
    ASSERT_NE(window->activeEditor(), nullptr);
    window->action("PreviewDataItem")->trigger();
    EXPECT_EQ(window->state().SelectedSlot, -1); // deselected first
    TForUseDpreview *preview = window->tools().preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->picture().size(), QSize(241, 129));
    // The register's label on navy at its corner: stored 10, 10 -> picture 5, 5.
    EXPECT_EQ(preview->picture().pixel(6, 6), kLink1LabelColour);
    struct Case
    {
        int percent;
        QSize shown;
    };
    // Each shown size is the page size times the percent plus one: at 25%, 240 / 4 + 1 = 61 and
    // 128 / 4 + 1 = 33; at 150%, 361 and 193.
    for (const Case &c : {Case{25, {61, 33}}, Case{50, {121, 65}}, Case{100, {241, 129}},
                          Case{150, {361, 193}}, Case{200, {481, 257}}}) {
        preview->scale()->setCurrentIndex(preview->scale()->findData(c.percent));
        EXPECT_EQ(preview->shownSize(), c.shown) << c.percent;
    }
    chosenFiles = {path(QStringLiteral("used.bmp"))};
    preview->findChild<QPushButton *>(QStringLiteral("SaveButton"))->click();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].proposed, QStringLiteral("1号画面D"));
    EXPECT_EQ(QImage(path(QStringLiteral("used.bmp"))).size(), QSize(241, 129)); // unscaled
}

TEST_F(ProjectToolsTest, gridCancelKeepsTheGridAndTheTypedValuesOkRepaints)
{
    window->files().FileNew();
    TStructureP *editor = window->activeEditor();
    ASSERT_NE(editor, nullptr);
    const GridAttributes before = window->state().grid;
    const auto change = [](TGriAttribute &d) {
        d.GriX()->setValue(40);
        d.GriY()->setValue(8);
        d.GriColor()->setColour(0x0000FF);
    };
    // Cancel leaves the grid in the state untouched. The dialog object persists, so the next run
    // still shows the typed 40 and the blue colour.
    onDialog<TGriAttribute>([&](TGriAttribute &d) {
        change(d);
        return int(QDialog::Rejected);
    });
    window->action("GridAttrItem")->trigger();
    EXPECT_EQ(window->state().grid.griX, before.griX);
    EXPECT_EQ(window->state().grid.griY, before.griY);
    EXPECT_EQ(window->state().grid.colour, before.colour);
    onDialog<TGriAttribute>([&](TGriAttribute &d) {
        // What was typed before Cancel is still in the dialog.
        EXPECT_EQ(d.GriX()->value(), 40);
        EXPECT_EQ(d.GriColor()->colour(), 0x0000FFu);
        change(d);
        return int(QDialog::Accepted);
    });
    window->action("GridAttrItem")->trigger();
    // OK stores the grid in the shared state and griX in the config.
    EXPECT_EQ(window->state().grid.griX, 40);
    EXPECT_EQ(window->state().grid.griY, 8);
    EXPECT_EQ(window->state().grid.colour, 0x0000FFu);
    EXPECT_EQ(window->config().gridX, 40);
    const auto *canvas = editor->findChild<PageCanvas *>(QStringLiteral("Image1"));
    ASSERT_NE(canvas, nullptr);
    const Size size = window->store().PageSize(1);
    const QColor background =
        pageBackgroundColour(window->store().pageAttr(1, attr::Background),
                             editor->palette().color(QPalette::Window));
    // The canvas must equal a fresh paint of the page's stored background, falling back to the
    // editor's window colour, with the new grid.
    EXPECT_EQ(canvas->image(),
              paintPageBackground(QSize(size.width, size.height), background, window->state().grid));
}

} // namespace
} // namespace atelion::test
