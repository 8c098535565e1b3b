/*
 * Exports every project text to a CSV file and reads an edited CSV back into the project. Export
 * builds the text list from the page store, with the macro comments when projectMacro yields a
 * table, and writes it with writeFileAtomic. Import reads the file under a byte limit and has
 * planTextImport compare it with the same text list. Unless the plan is accepted it stops with an
 * error list; otherwise apply writes the plan. apply saves the macro comments first, then changes
 * the settings record and each page through the project's edit scopes, committing each scope once.
 */
#include "app/text_table_commands.h"

#include "app/main_window.h"
#include "app/tool_window_commands.h"
#include "exchange/dump_sources.h"
#include "exchange/text_import.h"
#include "model/project_file.h"
#include "platform/file_io.h"
#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QStringList>

#include <map>

namespace atelion {
namespace {

constexpr int kListedIssues = 20; // a message box shows the first ones, then a count
// 64u << 20 is 67,108,864 bytes (64 MiB); importTexts passes it to readFile as the limit for the
// table it reads.
constexpr std::uintmax_t kMaxTableBytes = 64u << 20;

QString csvFilter()
{
    return uiText("CSV 文本表 (*.csv)", "CSV text table (*.csv)") + QStringLiteral(";;") +
           uiText("所有文件 (*)", "All files (*)");
}

// The project's macro database, when the project has a file and the database exists.
std::optional<MacroTable> projectMacro(const QString &project)
{
    // The untitled project gets no macro table, so its text list has no macro comments.
    if (project == QString::fromLatin1(kUntitledProjectName)) {
        return std::nullopt;
    }
    return readMacroIfPresent(project.toStdString());
}

QString issueList(const std::vector<TextIssue> &issues)
{
    QStringList lines;
    // Only the first kListedIssues issues are listed; with 25 issues, the first 20 are shown, then
    // a line with the total.
    for (std::size_t i = 0; i < issues.size() && i < kListedIssues; ++i) {
        lines << uiText("第 ", "Line ") + QString::number(issues[i].line) + uiText(" 行: ", ": ") +
                     uiText(issues[i].message);
    }
    if (issues.size() > static_cast<std::size_t>(kListedIssues)) {
        // The closing line gives the full count of issues, not the number left out.
        lines << uiText("… 共 ", "… ") + QString::number(issues.size()) +
                     uiText(" 行", " rows in all");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TextTableCommands::TextTableCommands(TMainFrm &frame) : m_frame(frame)
{
    // Each menu action calls the matching method on this object, which the lambdas capture by
    // pointer.
    frame.bind("TextExportItem", [this] { exportTexts(); });
    frame.bind("TextImportItem", [this] { importTexts(); });
}

void TextTableCommands::exportTexts()
{
    // Without an open project there is nothing to export, and the command returns without a
    // message.
    if (!m_frame.projectOpen()) {
        return;
    }
    // The export call passes true and the default name texts.csv; the import call below passes
    // false and no name.
    const QString chosen = chooseFile(&m_frame, {true, uiText("导出文本表", "Export text table"),
                                                 csvFilter(), QStringLiteral("texts.csv")});
    if (chosen.isEmpty()) {
        return;
    }
    try {
        const std::optional<MacroTable> macro = projectMacro(m_frame.projectFileName());
        // projectTexts gets nullptr when there is no macro table, so the CSV then holds only page
        // and settings texts.
        const std::string csv =
            textTableCsv(projectTexts(m_frame.store(), macro ? &*macro : nullptr));
        // The name is checked before writeFileAtomic runs, so if the check throws, nothing is
        // written.
        requireOutputName(chosen.toStdString());
        writeFileAtomic(chosen.toStdString(),
                        std::span(reinterpret_cast<const std::uint8_t *>(csv.data()), csv.size()));
    } catch (const std::exception &e) {
        // Any exception from reading the macro, building the CSV, checking the name or writing
        // ends here; the command then returns.
        showMessage(&m_frame, uiText("文本表未能写出: ", "The text table was not written: ") +
                                  QString::fromStdString(e.what()));
    }
}

void TextTableCommands::importTexts()
{
    if (!m_frame.projectOpen()) {
        return;
    }
    const QString chosen =
        chooseFile(&m_frame, {false, uiText("导入文本表", "Import text table"), csvFilter(), {}});
    if (chosen.isEmpty()) {
        return;
    }
    // plan is declared outside the try so that it is still in scope after the catch.
    TextImport plan;
    try {
        const std::optional<MacroTable> macro = projectMacro(m_frame.projectFileName());
        const std::vector<std::uint8_t> bytes = readFile(chosen.toStdString(), kMaxTableBytes);
        // The store is not changed here; it is changed only in apply, and only after the plan is
        // accepted.
        plan = planTextImport(
            m_frame.store(), projectTexts(m_frame.store(), macro ? &*macro : nullptr),
            std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    } catch (const std::exception &e) {
        showMessage(&m_frame, uiText("文本表未能读入: ", "The text table was not read: ") +
                                  QString::fromStdString(e.what()));
        return;
    }
    // A plan with errors is refused whole: the message lists at most 20 of plan.errors, and apply
    // is never called.
    if (!plan.accepted()) {
        showMessage(&m_frame, uiText("文本表有错误，工程未作任何修改:\n\n",
                                     "The text table has errors; nothing was changed:\n\n") +
                                  issueList(plan.errors));
        return;
    }
    // When apply returns false it has already shown its reason or left the macro editor open, and
    // the warnings are not shown.
    if (!apply(plan)) {
        return;
    }
    if (!plan.warnings.empty()) {
        showMessage(&m_frame,
                    uiText("以下文本已写入，但比元件宽:\n\n",
                           "These texts were written but are wider than their organs:\n\n") +
                        issueList(plan.warnings),
                    MessageIcon::Information);
    }
}

bool TextTableCommands::apply(const TextImport &plan)
{
    // Writes are grouped by record in a std::map, so record 0 (the settings) is changed first and
    // then the pages in ascending order; the pointers point into plan.writes, which outlives this
    // function.
    std::map<int, std::vector<const TextWrite *>> records;
    std::optional<MacroTable> macro;
    for (const TextWrite &w : plan.writes) {
        if (w.place.kind == TextPlace::Kind::MacroComment) {
            if (!macro) {
                // The macro table is read once, at the first macro comment, and every later macro
                // write goes into that same copy.
                macro = projectMacro(m_frame.projectFileName());
            }
            applyTextWrite(*macro, w);
        } else {
            records[w.place.record].push_back(&w);
        }
    }
    // The macro is saved before any page is touched, so if the editor stays open or the save
    // throws, the method returns false with no page or setting changed.
    if (macro) {
        // An open macro editor holds its own lines: it closes first (asking about unsaved ones).
        if (!m_frame.toolWindows().closeWindows()) {
            return false;
        }
        try {
            saveMacroTable(m_frame.projectFileName().toStdString(), *macro);
        } catch (const std::exception &e) {
            showMessage(&m_frame,
                        uiText("宏注释未能保存: ", "The macro comments were not saved: ") +
                            QString::fromStdString(e.what()));
            return false;
        }
    }
    for (const auto &[record, writes] : records) {
        // Record 0 is changed through the settings scope instead of a page scope.
        if (record == 0) {
            SettingsEdit edit = m_frame.project().editSettings();
            for (const TextWrite *w : writes) {
                applyTextWrite(edit.store(), *w);
            }
            edit.commit();
            continue;
        }
        PageEdit edit = m_frame.project().editPage(record);
        for (const TextWrite *w : writes) {
            applyTextWrite(edit.store(), *w);
        }
        // A write to the page attribute column makes the commit report page_change::Everything;
        // other writes report only page_change::Organs.
        const bool attributes = std::any_of(writes.begin(), writes.end(), [](const TextWrite *w) {
            return w->place.column.offset == col::PageAttr.offset;
        });
        edit.commit(attributes ? page_change::Everything : page_change::Organs);
    }
    return true;
}

} // namespace atelion
