#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// The places where the editor waits for the user or the system outside its own windows: modal
// dialogs, file choosers and starting a second instance. Tests replace them.
namespace atelion {

struct FileDialogRequest
{
    bool save = false;
    QString title;
    QString filter;   // Qt form: "A (*.x);;B (*)"
    QString proposed; // file name or path shown first
};

struct UiHooks
{
    std::function<int(QDialog &)> runDialog;
    std::function<QString(QWidget *, const FileDialogRequest &)> chooseFile;
    std::function<void(const QStringList &arguments)> startInstance;
};

// The current hooks; empty members mean the real behaviour.
UiHooks &uiHooks();

int runDialog(QDialog &dialog);
// An empty string when cancelled.
QString chooseFile(QWidget *parent, const FileDialogRequest &request);
// Starts this program again (the second instance picks the project up from the clipboard).
void startOwnInstance(const QStringList &arguments = {});

} // namespace atelion
