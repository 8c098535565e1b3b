#pragma once

class QApplication;

// Program-wide settings of every window, shared by the programs and the widget tests.
namespace atelion {

// Before the application object: scale factors of the screen are rounded to whole numbers, so a
// panel pixel is always a whole square of screen pixels and the drawings stay sharp (the user's
// QT_SCALE_FACTOR_ROUNDING_POLICY still decides when set).
void setupHighDpi();

// Application name, the "宋体" font family mapped to the installed CJK Song font.
void setupApplication(QApplication &app);

} // namespace atelion
