#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What the project tool windows share: where they open and how they save a picture.
namespace atelion {

// The register kinds of the lookup and the address shift, in the interface language.
QString wordKindName();
QString bitKindName();

// The tool dialogs open 100 pixels above the centre of the screen.
inline constexpr int kToolLift = 100;

// Centred horizontally, 100 pixels above the vertical centre of the window's screen.
void placeAboveCentre(QWidget &window);

// The save-picture dialog ("输出图形为BMP格式") proposing `name`; writes `picture` as a BMP
// file. False when cancelled or the file could not be written.
bool saveBmpPicture(QWidget *parent, const QImage &picture, const QString &name);

} // namespace atelion
