// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace orvik::platform {

// Makes the running program known by `name` until the process ends, so that its installer and
// uninstaller wait for it rather than replace or remove a file in use. Windows: a mutex of that
// name in the user's session (Local\), which they open to see whether it exists. Elsewhere
// nothing: packages there replace a running program's files safely. A failure changes nothing
// of the program's own work.
void announceRunning(std::string_view name);

}  // namespace orvik::platform
