/*
 * Helpers shared by the tool windows: the register kind names in the interface language, centred
 * placement raised by kToolLift, and saving an image as a BMP through a file chooser.
 */
#include "editor/tools/tool_window.h"

#include "ui/message_box.h"
#include "ui/ui_hooks.h"
#include "ui/ui_text.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace atelion {

QString wordKindName()
{
    return uiText("Word 寄存器", "Word register");
}

QString bitKindName()
{
    return uiText("bit 寄存器", "Bit register");
}

void placeAboveCentre(QWidget &window)
{
    // Without the window's screen the primary screen is used, and with no screen at all the window
    // is not moved.
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    // Before the window is shown, its frame can be smaller than its content, so the size hint sets
    // the minimum. For example, on a 1920×1080 screen a 400×300 window goes to (760, 290).
    const QSize size = window.frameGeometry().size().expandedTo(window.sizeHint());
    window.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2 - kToolLift);
}

bool saveBmpPicture(QWidget *parent, const QImage &picture, const QString &name)
{
    FileDialogRequest request;
    request.save = true;
    request.title = uiText("输出图形为BMP格式", "Graphics output format for the BMP");
    request.filter = QStringLiteral("Bitmap file (*.bmp);;All files (*.*)");
    request.proposed = name;
    QString file = chooseFile(parent, request);
    if (file.isEmpty()) {
        return false;
    }
    // ".bmp" is added only when the name has no suffix, so "page3" becomes "page3.bmp" while
    // "page3.png" keeps its name and is still written in BMP format.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += QStringLiteral(".bmp"); // the default extension
    }
    if (!picture.save(file, "BMP")) {
        // A write failure is reported to the user here, so callers only see false.
        showMessage(parent, uiText("无法写入文件: ", "Cannot write the file: ") + file,
                    MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace atelion
