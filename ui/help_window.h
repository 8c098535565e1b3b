#pragma once

#include <QDialog>

#include <filesystem>

class QTextBrowser;
class QToolButton;

// The program's own help viewer: the HTML pages of the data folder in a text browser with the
// contents page, links and back/forward, so that help works where the desktop has no browser.
// One window for the whole program; showing a page raises it.
namespace atelion {

class THelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows `page`; `contents` is where the contents button leads.
    void showPage(const std::filesystem::path &page, const std::filesystem::path &contents);
    QTextBrowser *browser() const { return m_browser; }
    void retranslate();

private:
    QTextBrowser *m_browser = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QToolButton *m_contents = nullptr;
};

// The one help window, made on first use and moved to `parent` when another window asks.
THelpWindow &helpWindow(QWidget *parent);
// The help window when one was made, else null (tests, language switches).
THelpWindow *existingHelpWindow();

} // namespace atelion
