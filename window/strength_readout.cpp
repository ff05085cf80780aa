// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/strength_readout.h"

#include <cmath>

#include "generation/strength/search_time.h"

namespace orvik::window {

std::string strengthReadout(const std::optional<generation::Figures>& figures) {
    if (!figures)
        return "Стойкость: —";
    // Whole bits cut, not rounded: the figure shown is never more than the entropy.
    const auto bits = static_cast<long long>(std::floor(figures->strength.bits));
    // A time stands on a line of its own, set in by an em space: beside its name the longest
    // ("больше миллиона лет") is wider than the label at any scale, and a wrapped line would
    // part a name from its time.
    return "Стойкость: " + generation::bitsText(bits) + "\nподбор:\n\u2003" +
           generation::searchTime(figures->guesses.log2Expected) + "\nкаждый десятый:\n\u2003" +
           generation::searchTime(figures->guesses.log2Tenth);
}

std::string strengthExplanation() {
    return "Стойкость — энтропия в битах: сколько бит случайности в пароле при этих настройках, "
           "а не оценка по его символам. Подбор — среднее время, за которое пароль угадает тот, "
           "кто знает эти настройки и перебирает пароли от самых вероятных к менее вероятным, "
           "делая 10 миллиардов попыток в секунду. Каждый десятый — время, за которое он "
           "угадывает один пароль из десяти таких. Времена не больше настоящих: где их нельзя "
           "сосчитать точно, показана нижняя граница.";
}

}  // namespace orvik::window
