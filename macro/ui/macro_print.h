#pragma once

#include "macro/macro_operand.h"
#include "macro/macro_table.h"

#include <QDateTime>
#include <QStringList>

class QWidget;

// The print-out of the clock macro: a heading with the time of printing, a rule, and the text of
// every line up to the last used one.
namespace atelion {

QStringList macroPrintLines(const MacroTable &table, const MacroRegisterKind &kind,
                            const QString &title, const QDateTime &when);

// Asks for a printer (the set-up dialog must be confirmed) and prints the lines in portrait.
// Without any printer the user is told so and nothing happens.
void printMacro(QWidget *parent, const QStringList &lines);

} // namespace atelion
