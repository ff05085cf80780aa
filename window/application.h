// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QApplication;

namespace orvik::window {

class frmMain;

// The look every window of the program shares: the flat Fusion style, the default font, the
// program icon, and Qt's own Russian texts for the standard buttons ("Да", "Нет").
void setUpApplication(QApplication& app);

// The program: sets up the application, makes the window with the real generator, clock,
// message boxes and program folder, shows it and runs until it closes. `beforeShow`, when
// given, sees the window just before it is shown.
int runOrvik(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow = {});

}  // namespace orvik::window
