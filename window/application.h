// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

#include "base/said.h"

class QApplication;

namespace orvik::window {

class frmMain;

// The look every window of the program shares: the flat Fusion style, the default font, the
// program icon, and the texts of `language` (useLanguage()).
void setUpApplication(QApplication& app, std::string_view language = base::kSourceLanguage);

// From now on every text is in `language`, one of base::builtInLanguages(): the window's own, from
// its catalogue (translations/window_*.ts), Qt's own, such as the standard buttons' ("Да", "Нет"),
// and every other text of the program (base/said.h). Windows made afterwards show it.
void useLanguage(QApplication& app, std::string_view language);

// The program: takes the user's language (platform::userLanguages()), sets up the application,
// makes the window with the real generator, clock, message boxes and program folder, shows it
// and runs until it closes. `beforeShow`, when given, sees the window just before it is shown.
int runOrvik(int argc, char** argv, const std::function<void(frmMain&)>& beforeShow = {});

}  // namespace orvik::window
