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
QStringList parities();
QStringList dataBits();
QStringList stopBits();

// The entry at `index`, or an empty text when the index is outside the list.
QString at(const QStringList &list, long index);

// Status bar panel 1: a blank and the panel model.
QString modelStatus(const PageStore &settings);
// Status bar panel 2: " " + protocol + " ( " + baud + " " + parity + " " + data bits + " "
// + stop bits + " )", the protocol named by the lists of the last ProInitialize.
QString linkStatus(const PageStore &settings, const DeviceLists &lists);

} // namespace atelion::parameter_lists
