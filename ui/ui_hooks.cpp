#include "ui/ui_hooks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QProcess>

namespace atelion {

UiHooks &uiHooks()
{
    static UiHooks hooks;
    return hooks;
}

int runDialog(QDialog &dialog)
{
    if (uiHooks().runDialog) {
        return uiHooks().runDialog(dialog);
    }
    return dialog.exec();
}

QString chooseFile(QWidget *parent, const FileDialogRequest &request)
{
    if (uiHooks().chooseFile) {
        return uiHooks().chooseFile(parent, request);
    }
    if (request.save) {
        // The real target may differ from the chosen name (a project gets a folder of its
        // own), so the caller asks about replacing it.
        return QFileDialog::getSaveFileName(parent, request.title, request.proposed, request.filter,
                                            nullptr, QFileDialog::DontConfirmOverwrite);
    }
    return QFileDialog::getOpenFileName(parent, request.title, request.proposed, request.filter);
}

void startOwnInstance(const QStringList &arguments)
{
    if (uiHooks().startInstance) {
        uiHooks().startInstance(arguments);
        return;
    }
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

} // namespace atelion
