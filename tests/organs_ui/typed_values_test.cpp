// What a user types into a numeric field of a dialog is stored as typed, or pulled to the
// nearest bound where the user sees it: the field shows the bound, OK says which field was
// pulled and why, and only the next OK stores. Keystrokes are never dropped on the way.
#include "tests/organs_ui/organ_dialog_fixture.h"

#include "app/new_page_dialog.h"
#include "editor/editor_state.h"
#include "editor/tools/grid_attribute_form.h"
#include "model/settings_record.h"
#include "organs/organ_types.h"
#include "organs/ui/page_properties_dialog.h"
#include "params/ui/alarm_set_dialog.h"
#include "params/ui/system_set_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace atelion::test {
namespace {

class TypedValues : public OrganDialogFixture
{
public:
    // The rows' functions reach the fixture through a reference to it.
    using OrganDialogFixture::kPage;
    using OrganDialogFixture::lists;
    using OrganDialogFixture::store;

protected:
    void SetUp() override
    {
        lists.link1.W_DeviceMax[2] = "511"; // T on a protocol that numbers it up to 511
        OrganDialogFixture::SetUp();
    }

public:
    // An organ of `type` on the page, its dialog loaded; `operand` as stored.
    EditDialog *organ(int type, int operand = 0)
    {
        m_slot = place(type);
        store->set(kPage, col::OrganOperand, m_slot, static_cast<std::uint8_t>(operand));
        return load(m_slot);
    }
    template <typename D> D *own(std::unique_ptr<D> dialog)
    {
        D *d = dialog.get();
        m_owned = std::move(dialog);
        return d;
    }

    int m_slot = 0;
    std::unique_ptr<EditDialog> m_owned;
    GridAttributes m_grid;
    NewPageChoice m_newPage;
};

// The user's way into a field: focus it, select what it shows, type over it.
void typeInto(QSpinBox *spin, const QString &digits)
{
    spin->setFocus(Qt::MouseFocusReason);
    spin->selectAll();
    QTest::keyClicks(spin, digits);
}

// A click on OK: the button takes the focus from the field, then it is clicked. True when the
// dialog closed.
bool clickOk(QDialog *d)
{
    auto *ok = d->findChild<QPushButton *>(QStringLiteral("OkButton"));
    EXPECT_NE(ok, nullptr);
    ok->setFocus(Qt::MouseFocusReason);
    ok->click();
    return !d->isVisible();
}

struct TypedCase
{
    const char *name;
    std::function<EditDialog *(TypedValues &)> open;
    const char *field;
    const char *typed;
    // Stores the closed dialog and reads the field's value back from where it went.
    std::function<long(TypedValues &, EditDialog *)> stored;
    long expected;
    const char *message; // empty: stored as typed, OK closes at once
    Language language = Language::Chinese;
    bool byEnter = false; // the first OK by the Enter key in the field, not by a click
};

// Stores an organ dialog and reads one column of its slot back.
template <typename T>
std::function<long(TypedValues &, EditDialog *)> organColumnOf(const Column<T> &column)
{
    return [&column](TypedValues &t, EditDialog *d) -> long {
        static_cast<OrganDialog *>(d)->store(*t.store, TypedValues::kPage, t.m_slot);
        return static_cast<long>(t.store->get(TypedValues::kPage, column, t.m_slot));
    };
}

class TypedValuesTable : public TypedValues
{
public:
    void run(const TypedCase &c)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        setUiLanguage(c.language);
        EditDialog *d = c.open(*this);
        d->show();
        QApplication::setActiveWindow(d);
        QSpinBox *spin = spinOf(d, c.field);
        ASSERT_NE(spin, nullptr);
        typeInto(spin, QString::fromLatin1(c.typed));
        // Every digit is in the field while it is typed.
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed));
        const QString message = QString::fromUtf8(c.message);
        if (!message.isEmpty()) {
            if (c.byEnter) {
                QTest::keyClick(spin, Qt::Key_Return);
                EXPECT_TRUE(d->isVisible()) << "Enter tells of the pull and stays";
            } else {
                EXPECT_FALSE(clickOk(d)) << "the first OK tells of the pull and stays";
            }
            EXPECT_EQ(spin->text(), QString::number(c.expected)); // the bound is in view
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text.section('\n', 0, 0), message);
            EXPECT_TRUE(spin->hasFocus());
        }
        EXPECT_TRUE(clickOk(d));
        EXPECT_EQ(messages.size(), message.isEmpty() ? 0u : 1u);
        EXPECT_EQ(c.stored(*this, d), c.expected);
        setUiLanguage(Language::Chinese);
    }
};

TEST_F(TypedValuesTable, everyDialogFieldStoresTheTypedValueOrTheBoundItWasPulledTo)
{
    const auto registerOnT = [](TypedValues &t) { return t.organ(organ::Register, 2 << 4); };
    const auto trend = [](TypedValues &t) { return t.organ(organ::Trend); };
    const auto ascii = [](TypedValues &t) { return t.organ(organ::AsciiChinese); };
    const auto ellipse = [](TypedValues &t) { return t.organ(organ::Ellipse); };
    const auto bar = [](TypedValues &t) { return t.organ(organ::Bar); };
    const auto alarms = [](TypedValues &t) {
        auto *d = t.own(std::make_unique<TAlarmSetFrm>(t.lists));
        d->load(*t.store);
        return d;
    };
    const auto alarmStart = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TAlarmSetFrm *>(d)->store(*t.store);
        return get(*t.store, settings::AlarmStart);
    };
    const auto workingParameters = [](TypedValues &t) {
        auto *d = t.own(std::make_unique<TSystemSetFor>(t.lists));
        d->load(*t.store);
        return d;
    };
    const auto screenSaver = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TSystemSetFor *>(d)->store(*t.store);
        return get(*t.store, settings::ScreenSaver);
    };
    const auto fastReadLength = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TSystemSetFor *>(d)->store(*t.store);
        return get(*t.store, settings::FastReadLength);
    };
    const auto grid = [](TypedValues &t) {
        auto *d = t.own(std::make_unique<TGriAttribute>());
        d->load(t.m_grid);
        return d;
    };
    const auto gridX = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TGriAttribute *>(d)->store(t.m_grid);
        return t.m_grid.griX;
    };
    const auto pageProperties = [](TypedValues &t) {
        auto *d = t.own(std::make_unique<TGroupBoxMenu>());
        d->load(*t.store, TypedValues::kPage);
        return d;
    };
    const auto pageNumber = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TGroupBoxMenu *>(d)->store(*t.store, TypedValues::kPage);
        return std::stol(std::string(t.store->pageAttr(TypedValues::kPage, attr::Number)));
    };
    const auto newPage = [](TypedValues &t) {
        auto *d = t.own(std::make_unique<TNpagefor>());
        d->load(*t.store, TypedValues::kPage);
        return d;
    };
    const auto newPageNumber = [](TypedValues &t, EditDialog *d) -> long {
        static_cast<TNpagefor *>(d)->store(t.m_newPage);
        return t.m_newPage.number;
    };

    const TypedCase cases[] = {
        {"register number on T above its maximum", registerOnT, "RegisterSpin", "99999",
         organColumnOf(col::OrganAddress), 511,
         "寄存器号T: 99999 超出 0 ~ 511，已改为最大值 511"},
        {"register number on T as typed", registerOnT, "RegisterSpin", "345",
         organColumnOf(col::OrganAddress), 345, ""},
        {"trend interval above its maximum", trend, "IntervalSpin", "70000",
         organColumnOf(col::OrganFlags), 60000, "采样间隔: 70000 超出 1 ~ 60000，已改为最大值 60000"},
        {"trend interval as typed", trend, "IntervalSpin", "45000", organColumnOf(col::OrganFlags),
         45000, ""},
        {"ASCII length above its maximum", ascii, "LengthSpin", "60",
         organColumnOf(col::OrganOperand), 50, "字符串长度: 60 超出 1 ~ 50，已改为最大值 50"},
        {"text width above the canvas, OK by Enter", [](TypedValues &t) {
             return t.organ(organ::Text);
         },
         "WidthSpin", "5000", organColumnOf(col::OrganWidth), 480,
         "宽度: 5000 超出 8 ~ 480，已改为最大值 480", Language::Chinese, true},
        {"ellipse width below its minimum", ellipse, "WidthSpin", "1",
         organColumnOf(col::OrganWidth), 2, "宽度: 1 超出 2 ~ 480，已改为最小值 2"},
        {"bar full value above a 16-bit register", bar, "FullSpin", "70000",
         organColumnOf(col::OrganValueA), 65535,
         "满额度值: 70000 超出 1 ~ 65535，已改为最大值 65535"},
        {"alarm start above its maximum", alarms, "StartSpin", "6000", alarmStart, 5000,
         "寄存器号X: 6000 超出 0 ~ 5000，已改为最大值 5000"},
        {"screen saver above its maximum", workingParameters, "ScreenSaverSpin", "70",
         screenSaver, 60, "屏幕保护时间(分): 70 超出 0 ~ 60，已改为最大值 60"},
        {"screen saver in English", workingParameters, "ScreenSaverSpin", "70", screenSaver, 60,
         "屏幕保护时间(分): 70 is outside 0 ~ 60: pulled to 60, the maximum",
         Language::English},
        {"fast-read length above its maximum", workingParameters, "FastReadLengthSpin", "150",
         fastReadLength, 100, "数据长度: 150 超出 0 ~ 100，已改为最大值 100"},
        {"grid spacing below its minimum", grid, "GriX", "1", gridX, 2,
         "X: 1 超出 2 ~ 72，已改为最小值 2"},
        {"page number above the last page", pageProperties, "PageNumberSpin", "300", pageNumber,
         240, "画面编号: 300 超出 1 ~ 240，已改为最大值 240"},
        {"new page number above the last page", newPage, "PageNumberEdit", "300", newPageNumber,
         240, "画面号: 300 超出 1 ~ 240，已改为最大值 240"},
    };
    for (const TypedCase &c : cases) {
        run(c);
    }
}

} // namespace
} // namespace atelion::test
