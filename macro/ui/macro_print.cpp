/*
 * Produces and prints the macro's text listing. macroPrintLines gives a heading, a rule, a blank
 * line and the text of each line up to the last used one. printMacro needs at least one installed
 * printer and a confirmed print dialog. It then draws the lines at fixed spacing and starts a new
 * page when the next baseline falls below the viewport.
 */
#include "macro/ui/macro_print.h"

#include "macro/macro_line_text.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace atelion {
namespace {

constexpr int kRuleLength = 87;
constexpr int kPrintPointSize = 12;

} // namespace

QStringList macroPrintLines(const MacroTable &table, const MacroRegisterKind &kind,
                            const QString &title, const QDateTime &when)
{
    const QLocale locale;
    QStringList lines;
    // Date and time use the default locale's short formats.
    lines << QStringLiteral("【 ") + title + QStringLiteral(" 】   打印时间：") +
                 locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
                 locale.toString(when.time(), QLocale::ShortFormat);
    lines << QString(kRuleLength, QLatin1Char('_'));
    lines << QString();
    // Lines after the last used one are left out. Each line's GBK text is decoded for display.
    const int last = lastUsedLine(table);
    for (int i = 0; i <= last; ++i) {
        lines << fromGbk(macroLineText(table[static_cast<std::size_t>(i)], kind));
    }
    return lines;
}

void printMacro(QWidget *parent, const QStringList &lines)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        showMessage(parent, uiText("没有可用的打印机，无法打印 ！",
                                   "No printer is available; nothing was printed!"));
        return;
    }
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    // A cancelled dialog prints nothing and shows no message.
    if (runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(parent,
                    uiText("打印机无法开始打印 ！", "The printer could not start printing!"));
        return;
    }
    painter.setFont(QFont(QStringLiteral("宋体"), kPrintPointSize));
    const int step = painter.fontMetrics().lineSpacing();
    const int bottom = painter.viewport().height();
    // drawText takes y as the baseline, so the first line starts one step down.
    int y = step;
    for (const QString &line : lines) {
        // The page break is checked before drawing. With step 20 and bottom 1000, baselines 20 to
        // 1000 fit on the page, and the line at 1020 starts a new page at 20.
        if (y > bottom) {
            printer.newPage();
            y = step;
        }
        painter.drawText(0, y, line);
        y += step;
    }
    painter.end();
}

} // namespace atelion
