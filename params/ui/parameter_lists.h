#pragma once

#include <QStringList>

namespace atelion {
class PageStore;
struct DeviceLists;
} // namespace atelion

// The fixed choice lists of the working parameters (their index is what the settings store).
namespace atelion::parameter_lists {

QStringList models();
QStringList baudRates();
// The parity list as the dialog is built (in Chinese; the language files translate it).
QStringList parities();
// The parity at `index` in the interface language, or an empty text outside the list.
QString parityText(long index);
QStringList dataBits();
QStringList stopBits();

// The entry at `index`, or an empty text when the index is outside the list.
QString at(const QStringList &list, long index);

// Status bar panel 1: a blank and the panel model.
QString modelStatus(const PageStore &settings);
// Status bar panel 2: " " + protocol + " ( " + baud + " " + parity + " " + data bits + " "
// + stop bits + " )", the protocol named by the lists of the last ProInitialize and the parity
// in the interface language.
QString linkStatus(const PageStore &settings, const DeviceLists &lists);

} // namespace atelion::parameter_lists
