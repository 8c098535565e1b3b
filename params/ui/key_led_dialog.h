#pragma once

#include "model/page_store.h"
#include "params/device_lists.h"

#include "ui/edit_dialog.h"

class QLabel;
class QLineEdit;
class QSpinBox;

// Maps the panel's 32 keys and 32 LEDs onto PLC registers: the first register of each holds
// bits 00..15, the next register bits 16..31.
namespace atelion {

class TForKeyLed : public EditDialog
{
    Q_OBJECT
public:
    // `lists` are the working parameters' device lists; they outlive the dialog.
    explicit TForKeyLed(const DeviceLists &lists, QWidget *parent = nullptr);

    void load(const PageStore &settings);
    std::optional<Refusal> validate() const override { return std::nullopt; }
    void store(PageStore &settings) const;

private:
    struct RegisterPair
    {
        QSpinBox *first = nullptr;   // bits 00..15, editable
        QLineEdit *second = nullptr; // bits 16..31: the next register, shown only
        QLabel *firstLabel = nullptr;
        QLabel *secondLabel = nullptr;
    };
    RegisterPair makePair(const char *prefix);

    const DeviceLists &m_lists;
    RegisterPair m_keys;
    RegisterPair m_leds;
};

} // namespace atelion
