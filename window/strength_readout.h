// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What the strength readout says, in Russian (UTF-8): the figure in whole bits, and how long an
// offline search takes on average at kGuessesPerSecond, going through half of the passwords the
// settings can make.
namespace orvik::window {

inline constexpr double kGuessesPerSecond = 1e10;

// "Стойкость: N бит", N rounded to a whole bit and the word agreeing with it ("22 бита"), and on
// a second line "подбор: мгновенно" below one second, else the average time rounded in its
// largest whole unit with the unit's plural form ("подбор: 3 часа", "подбор: 21 день"), or
// "подбор: больше миллиона лет" past a million years. With no figure, where the next press of
// Generate would make no password: "Стойкость: —" alone.
std::string strengthReadout(std::optional<double> bits);

// What the readout means, for its tool tip and its accessible description.
std::string strengthExplanation();

}  // namespace orvik::window
