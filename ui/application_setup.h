#pragma once

class QApplication;

// Program-wide settings of every window, shared by the programs and the widget tests.
namespace atelion {

// Application name, the "宋体" font family mapped to the installed CJK Song font.
void setupApplication(QApplication &app);

} // namespace atelion
