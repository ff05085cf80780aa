// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/strength_readout.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

#include "generation/strength/search_time.h"

namespace orvik::window {
namespace {

// The readout's texts, which the window's catalogue gives in the language in use; the figures'
// own words come with them from generation/strength/search_time.h.
namespace says {
//: The label is 162 pixels wide at 96 DPI; %1 the bits with their word ("24 bits")
constexpr const char* kStrength = QT_TRANSLATE_NOOP("StrengthReadout", "Стойкость: %1");
constexpr const char* kNoStrength = QT_TRANSLATE_NOOP("StrengthReadout", "Стойкость: —");
//: The average time to guess the password follows on a line of its own
constexpr const char* kExpected = QT_TRANSLATE_NOOP("StrengthReadout", "подбор:");
//: The time to guess one password in ten follows on a line of its own
constexpr const char* kTenth = QT_TRANSLATE_NOOP("StrengthReadout", "каждый десятый:");
constexpr const char* kExplanation = QT_TRANSLATE_NOOP(
    "StrengthReadout",
    "Стойкость — энтропия в битах: сколько бит случайности в пароле при этих настройках, а не "
    "оценка по его символам. Подбор — среднее время, за которое пароль угадает тот, кто знает "
    "эти настройки и перебирает пароли от самых вероятных к менее вероятным, делая 10 "
    "миллиардов попыток в секунду. Каждый десятый — время, за которое он угадывает один пароль "
    "из десяти таких. Времена не больше настоящих: где их нельзя сосчитать точно, показана "
    "нижняя граница.");
}  // namespace says

QString translated(const char* text) {
    return QCoreApplication::translate("StrengthReadout", text);
}

}  // namespace

std::string strengthReadout(const std::optional<generation::Figures>& figures) {
    if (!figures)
        return translated(says::kNoStrength).toStdString();
    // Whole bits cut, not rounded: the figure shown is never more than the entropy.
    const auto bits = static_cast<long long>(std::floor(figures->strength.bits));
    const QString strength =
        translated(says::kStrength).arg(QString::fromStdString(generation::bitsText(bits)));
    // A time stands on a line of its own, set in by an em space: beside its name the longest
    // ("больше миллиона лет") is wider than the label at any scale, and a wrapped line would
    // part a name from its time.
    return strength.toStdString() + "\n" + translated(says::kExpected).toStdString() + "\n\u2003" +
           generation::searchTime(figures->guesses.log2Expected) + "\n" +
           translated(says::kTenth).toStdString() + "\n\u2003" +
           generation::searchTime(figures->guesses.log2Tenth);
}

std::string strengthExplanation() {
    return translated(says::kExplanation).toStdString();
}

}  // namespace orvik::window
