#pragma once

#include <QStringList>

// The fixed choice lists of the working parameters (their index is what the settings store).
namespace atelion::parameter_lists {

QStringList models();
QStringList baudRates();
QStringList parities();
QStringList dataBits();
QStringList stopBits();

// The entry at `index`, or an empty text when the index is outside the list.
QString at(const QStringList &list, long index);

} // namespace atelion::parameter_lists
