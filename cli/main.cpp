// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/said.h"
#include "cli/documentation.h"
#include "cli/options.h"
#include "cli/run_settings.h"
#include "generation/builders/key_grid.h"
#include "generation/random/compact_choices.h"
#include "generation/random/random.h"
#include "generation/recipe/recipe.h"
#include "generation/strength/search_time.h"
#include "orvik/config.h"
#include "platform/command_line.h"
#include "platform/crash_dumps.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/output.h"
#include "platform/running.h"
#include "settings/locations.h"

namespace orvik::cli {
namespace {

constexpr int kDone = 0;
constexpr int kInputOutputFailed = 1;
constexpr int kUsageError = 2;

// Every message and line of text of the program's own; {} is what is filled in.
namespace says {
constexpr base::Said kNotWritten = base::said("вывод не записан: {}");
constexpr base::Said kNoGenerator = base::said("генератор не запущен: {}");
constexpr base::Said kBound = base::said(", нижняя оценка");
constexpr base::Said kBoundUpTo = base::said(", нижняя оценка, до {}");
constexpr base::Said kEntropy = base::said("{} бит — энтропия");
constexpr base::Said kMinEntropy = base::said("{} бит — минимальная энтропия");
constexpr base::Said kExpected = base::said("{} — log2 среднего числа попыток подбора");
constexpr base::Said kTenth =
    base::said("{} — log2 числа попыток, за которые угадан каждый десятый пароль");
constexpr base::Said kExpectedTime =
    base::said("{} — среднее время подбора при 10^10 попыток в секунду");
constexpr base::Said kTenthTime = base::said("{} — время, за которое угадан каждый десятый пароль");
}  // namespace says

void complain(const std::string& line) {
    platform::writeErrorLine("orvik-gen: " + line);
}

// What the user asked to read ends well also when the reader stops early.
int finish(platform::StandardOutput& out) {
    out.flush();
    if (out.state() == platform::StandardOutput::State::Failed) {
        complain(base::filled(says::kNotWritten, {out.error()}));
        return kInputOutputFailed;
    }
    return kDone;
}

// Hundredths of a figure, cut or, for an upper bound, rounded up; a figure that lies within a
// double's rounding of a hundredth is on it.
double hundredths(double figure, bool up) {
    constexpr double kRounding = 1e-7;
    return up ? std::ceil(figure * 100 - kRounding) : std::floor(figure * 100 + kRounding);
}

std::string decimalsText(double hundredths) {
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, hundredths / 100, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
}

// Two decimals, cut rather than rounded: a figure shown is never more than the strength.
std::string strengthText(double bits) {
    return decimalsText(hundredths(bits, false));
}

// The figures of the settings' passwords, one a line, each figure first, cut to two decimals;
// one that is not known to them ends in its upper bound, rounded up.
int showGuesses(const generation::Recipe& recipe) {
    const generation::Figures f = recipe.figures();
    std::string text;
    const auto figure = [&](base::Said pattern, double low, double high) {
        text.append(base::filled(pattern, {strengthText(low)}));
        if (hundredths(high, false) > hundredths(low, false))
            text.append(base::filled(says::kBoundUpTo, {decimalsText(hundredths(high, true))}));
        text += '\n';
    };
    const auto time = [&](base::Said pattern, double low, double high) {
        const std::string shown = generation::searchTime(low);
        text.append(base::filled(pattern, {shown}))
            .append(shown == generation::searchTime(high) ? std::string_view()
                                                          : base::text(says::kBound)) += '\n';
    };
    const generation::Guesses& g = f.guesses;
    figure(says::kEntropy, f.strength.bits, f.strength.upper);
    figure(says::kMinEntropy, g.minEntropy, g.minEntropy);
    figure(says::kExpected, g.log2Expected, g.log2ExpectedUpper);
    figure(says::kTenth, g.log2Tenth, g.log2TenthUpper);
    time(says::kExpectedTime, g.log2Expected, g.log2ExpectedUpper);
    time(says::kTenthTime, g.log2Tenth, g.log2TenthUpper);
    platform::StandardOutput out;
    out.write(text);
    return finish(out);
}

int generate(const generation::Recipe& recipe, const Options& options) {
    generation::SecureRandom random;
    // Only the bits each choice needs: the passwords come at several times the rate.
    generation::CompactChoices choices(random);

    std::string ending = "\n";
    if (options.strength) {
        ending = '\t';
        ending.append(strengthText(recipe.strength().bits)).append("\n");
    }

    platform::StandardOutput out;
    recipe.withBuilder([&](const auto& builder) {
        // Each password is built in the output's own buffer, so no copy of it is left elsewhere,
        // and a few thousand bytes of them at a time.
        const std::size_t most = static_cast<std::size_t>(builder.length()) + ending.size();
        const std::uint32_t batch =
            static_cast<std::uint32_t>(std::max<std::size_t>(1, 4096 / most));
        std::uint32_t passwords = batch;
        const auto write = [&](char* place) {
            return builder.buildLines(choices, place, passwords, ending);
        };
        for (std::uint32_t left = options.count; left > 0 && out.state() == out.State::Open;
             left -= passwords) {
            passwords = std::min(batch, left);
            out.writeInPlace(most * passwords, write);
        }
    });
    return finish(out);
}

int run(int argc, char* argv[]) {
    std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
    std::vector<char*> words;
    for (std::string& argument : arguments)
        words.push_back(argument.data());
    words.push_back(nullptr);
    const Command command = parseCommand(static_cast<int>(arguments.size()), words.data());
    switch (command.action) {
        case Command::Action::UsageError:
            complain(command.error);
            return kUsageError;
        case Command::Action::Help:
        case Command::Action::Version: {
            platform::StandardOutput out;
            out.write(command.action == Command::Action::Help ? helpText() : versionText());
            return finish(out);
        }
        case Command::Action::Generate:
            break;
    }

    generation::KeyGrid grid;
    generation::fillKeyGrid(grid);
    const settings::FileLocations files = settings::locateFiles(platform::programDirectory());
    const RunSettings chosen =
        resolveRunSettings(command.options, files.settingsRead, settings::siteListFile(files),
                           platform::decimalSeparator(), grid);
    for (const std::string& warning : chosen.warnings)
        complain(warning);
    if (command.options.verbose) {
        for (const std::string& note : chosen.notes)
            complain(note);
    }
    switch (chosen.status) {
        case RunSettings::Status::Ok:
            if (command.options.guesses)
                return showGuesses(*chosen.recipe);
            return generate(*chosen.recipe, command.options);
        case RunSettings::Status::ReadFailed:
            complain(chosen.error);
            return kInputOutputFailed;
        case RunSettings::Status::BadSettings:
            complain(chosen.error);
            return kUsageError;
    }
    return kUsageError;
}

}  // namespace
}  // namespace orvik::cli

int main(int argc, char* argv[]) {
    orvik::platform::keepOutOfCrashDumps();
    orvik::platform::announceRunning(ORVIK_RUNNING_CLI);
    orvik::base::useLanguage(orvik::base::chooseLanguage(orvik::platform::userLanguages()));
    try {
        return orvik::cli::run(argc, argv);
    } catch (const std::exception& failure) {
        // Only the generator's start can throw: libsodium could not be initialised.
        orvik::cli::complain(orvik::base::filled(orvik::cli::says::kNoGenerator, {failure.what()}));
        return orvik::cli::kInputOutputFailed;
    }
}
