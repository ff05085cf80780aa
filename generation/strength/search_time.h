// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// How long a search for a password takes, and its bits, in the words of the language in use
// (base/said.h; UTF-8) that the window's readout and orvik-gen's figures both show.
namespace orvik::generation {

// An offline search against a stolen password file, as fast as one machine goes today.
inline constexpr double kGuessesPerSecond = 1e10;

// The time 2^log2Guesses guesses take at kGuessesPerSecond: "мгновенно" below one second, else
// the whole number of its largest unit that it reaches, with the unit's plural form ("3 часа",
// "21 день", "3 days"), or "больше миллиона лет" past a million years. Counted down, never up, so
// that a time is never more than the figure it comes from.
std::string searchTime(double log2Guesses);

// "25 бит", "22 бита", "1 bit": the count and the word agreeing with it.
std::string bitsText(std::int64_t bits);

}  // namespace orvik::generation
