/*
 * Edits the key and LED register numbers of the working parameters. Each group has an editable
 * first register for bits 00..15 and a read-only field showing that register plus one, for bits
 * 16..31. load labels both fields with the name of Link 1's first word device and bounds the spins
 * to the register maximum, capped at 65535. store writes only the two first registers; the second
 * ones always follow from them.
 */
#include "params/ui/key_led_dialog.h"

#include "model/settings_record.h"
#include "params/register_limits.h"
#include "ui/dialog_controls.h"
#include "ui/ui_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace atelion {

using namespace controls;

TForKeyLed::TForKeyLed(const DeviceLists &lists, QWidget *parent)
    : EditDialog(parent), m_lists(lists)
{
    setObjectName("ForKeyLed");
    setWindowTitle(u8("设定下键盘按键&指示灯"));
    auto *layout = new QVBoxLayout(this);
    // Captures layout by reference and adds each group as it is made, so keys appear above LEDs.
    const auto addGroup = [&](const char *name, const QString &title, RegisterPair pair) {
        auto *box = new QGroupBox(title);
        box->setObjectName(name);
        auto *grid = new QGridLayout(box);
        addRow(grid, pair.firstLabel, pair.first);
        addRow(grid, pair.secondLabel, pair.second);
        layout->addWidget(box);
        return pair;
    };
    m_keys = addGroup("KeyGroup", u8("按键 K00-K31 "), makePair("Key"));
    m_leds = addGroup("LedGroup", u8("指示灯 LED00-LED31 "), makePair("Led"));

    auto *ok = button("OkButton", u8("确定(&Y)"));
    auto *cancel = button("CancelButton", u8("取消(&N)"));
    addButtonRow(layout, {}, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForKeyLed::RegisterPair TForKeyLed::makePair(const char *prefix)
{
    RegisterPair pair;
    const QByteArray p(prefix);
    // Starts at the full 16-bit range; load narrows it to the protocol's maximum.
    pair.first = spin(p + "FirstSpin", 0, 65535);
    pair.second = new QLineEdit;
    pair.second->setObjectName(p + "SecondEdit");
    pair.second->setEnabled(false);
    pair.firstLabel = label(p + "FirstLabel", QString());
    pair.secondLabel = label(p + "SecondLabel", QString());
    QLineEdit *second = pair.second;
    // The second field tracks the first: 100 shows 101.
    connect(pair.first, &QSpinBox::valueChanged, this,
            [second](int v) { second->setText(QString::number(v + 1)); });
    return pair;
}

void TForKeyLed::load(const PageStore &settings)
{
    const QString d = m_lists.link1.W_DeviceName.empty()
                          ? QString()
                          : fromGbk(m_lists.link1.W_DeviceName.front());
    // Before any protocol is known the fields are not limited.
    const long limit =
        m_lists.link1.W_DeviceMax.empty() ? 65535 : registerLimits(m_lists, settings).registerMax;
    // Capped at 65535 because store narrows each value to a 16-bit setting.
    const int max = static_cast<int>(std::min<long>(limit, 65535));
    for (RegisterPair *pair : {&m_keys, &m_leds}) {
        pair->firstLabel->setText(uiText("00-15 对应寄存器", "00-15 Corres. Reg.") + d + ":");
        pair->secondLabel->setText(uiText("16-31 对应寄存器", "16-31 Corres. Reg.") + d + ":");
        // Bounds are set before the values so that QSpinBox clamps a stored register above the new
        // maximum.
        setUpperBound(pair->first, max);
    }
    m_keys.first->setValue(get(settings, settings::KeyRegister));
    m_leds.first->setValue(get(settings, settings::LedRegister));
    // Set directly because valueChanged fires only on a change; a stored value equal to the spin's
    // old one would leave the field stale.
    m_keys.second->setText(QString::number(m_keys.first->value() + 1));
    m_leds.second->setText(QString::number(m_leds.first->value() + 1));
}

void TForKeyLed::store(PageStore &st) const
{
    set(st, settings::KeyRegister, static_cast<std::uint16_t>(m_keys.first->value()));
    set(st, settings::LedRegister, static_cast<std::uint16_t>(m_leds.first->value()));
}

} // namespace atelion
