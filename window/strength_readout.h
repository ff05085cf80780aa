// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "generation/recipe/recipe.h"

// What the strength readout says, in the language in use (UTF-8): the entropy in whole bits, and
// the times an attacker who knows the settings needs, trying the likeliest passwords first at
// generation::kGuessesPerSecond, on average and to find one password in ten.
namespace orvik::window {

// "Стойкость: N бит", N the entropy cut to a whole bit and the word agreeing with it
// ("22 бита"); then "подбор:" and, on the next line set in by an em space, the time of G
// guesses; then "каждый десятый:" and that of G10 (generation/strength/search_time.h: "мгновенно",
// "3 часа", "больше миллиона лет"). With no figures, where the next press of Generate would make
// no password: "Стойкость: —" alone.
std::string strengthReadout(const std::optional<generation::Figures>& figures);

// What the readout means, for its tool tip and its accessible description.
std::string strengthExplanation();

}  // namespace orvik::window
