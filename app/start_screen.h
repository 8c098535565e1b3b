#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

// The welcome screen: new project, last edited project, open, example library.
namespace atelion {

class TForStart : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { None, NewFile, LastFile, OpenFile, Example };
    static constexpr int kOpeningMilliseconds = 500;

    explicit TForStart(QWidget *parent = nullptr);

    // The path shown in the hover text of the last-file button.
    void setLastFile(const QString &path) { m_lastFile = path; }
    Choice choice() const { return m_choice; }
    // The description the label shows while the pointer is over `button` (nullptr: elsewhere).
    QString hoverText(const QToolButton *button) const;
    QLabel *descriptionLabel() const { return m_label; }
    QToolButton *button(Choice c) const;

    // Shows the screen growing from its centre, then runs it modally.
    int exec() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *makeButton(const char *name, const QString &caption, Choice choice);
    void choose(Choice c);

    QString m_lastFile;
    Choice m_choice = Choice::None;
    QLabel *m_label = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_open = nullptr;
    QToolButton *m_example = nullptr;
};

} // namespace atelion
