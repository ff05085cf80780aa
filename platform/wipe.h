// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace orvik::platform {

// Zeroes memory that held a secret. A plain fill before the memory is freed is a dead store the
// compiler may drop; libsodium's sodium_memzero is never dropped.
void wipe(void* data, std::size_t size);

// The whole of a string's storage, including what lies past its current text.
void wipe(std::string& text);

}  // namespace orvik::platform
