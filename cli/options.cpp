// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "cli/shown.h"

namespace orvik::cli {
namespace {

constexpr OptionEntry kOptions[] = {
    {'n', true, "count", "N", "N", nullptr, false,
     "сколько паролей вывести, от 1 до 1000000000 (по умолчанию 1)",
     "how many passwords to write, from 1 to 1000000000 (1 by default)"},
    {'l', true, "length", "L", "L", nullptr, false, "длина пароля, целое число от 1 до 999",
     "the password's length, a whole number from 1 to 999"},
    {'m', true, "mode", "РЕЖИМ", "MODE", "neighbourhood charset", false,
     "neighbourhood — из групп соседних клавиш, charset — из набора символов",
     "neighbourhood: groups of neighbouring keys; charset: symbols drawn from a set"},
    {'r', true, "radius", "R", "R", nullptr, false, "радиус соседства, от 0 до 255",
     "how far a neighbour lies from its group's key, from 0 to 255"},
    {'g', true, "group", "G", "G", nullptr, false,
     "размер группы, от 1 до 255; группа длиннее пароля сокращается до его длины",
     "the group size, from 1 to 255; a group longer than the password is cut to its length"},
    {'u', true, "upper", nullptr, nullptr, nullptr, false, "прописные буквы", "uppercase letters"},
    {'U', true, "no-upper", nullptr, nullptr, nullptr, false, "без прописных букв",
     "no uppercase letters"},
    {'d', true, "digits", nullptr, nullptr, nullptr, false, "цифры (только в режиме charset)",
     "digits (charset mode only)"},
    {'D', true, "no-digits", nullptr, nullptr, nullptr, false, "без цифр", "no digits"},
    {'s', true, "specials", nullptr, nullptr, nullptr, false,
     "спецсимволы (только в режиме charset)", "special characters (charset mode only)"},
    {'S', true, "no-specials", nullptr, nullptr, nullptr, false, "без спецсимволов",
     "no special characters"},
    {'f', false, "settings", "ФАЙЛ", "FILE", nullptr, true,
     "читать настройки из ФАЙЛА, а не из orvik.ini рядом с программой",
     "read the settings from FILE instead of the program's orvik.ini"},
    {'e', true, "strength", nullptr, nullptr, nullptr, false,
     "после каждого пароля — табуляция и стойкость в битах: энтропия распределения, по "
     "которому генератор строит пароль при этих настройках; в режиме charset точная, в режиме "
     "neighbourhood — нижняя оценка (точная для коротких групп)",
     "after each password, a tab and its strength in bits: the entropy of the distribution the "
     "generator draws from with these settings; exact in charset mode, a lower bound in "
     "neighbourhood mode (exact for short groups)"},
    {'h', true, "help", nullptr, nullptr, nullptr, false, "показать эту справку", "show this help"},
    {'V', true, "version", nullptr, nullptr, nullptr, false, "показать версию", "show the version"},
};

// getopt_long's tables, made from kOptions.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing argument is told apart from an unknown option
    GetoptTables() {
        for (const OptionEntry& entry : kOptions) {
            const int argument = entry.argument != nullptr ? required_argument : no_argument;
            longOptions.push_back({entry.name, argument, nullptr, entry.letter});
            if (entry.hasShort) {
                shortOptions += entry.letter;
                if (entry.argument != nullptr)
                    shortOptions += ':';
            }
        }
        longOptions.push_back({nullptr, 0, nullptr, 0});
    }
};

const GetoptTables& getoptTables() {
    static const GetoptTables tables;
    return tables;
}

// An option's name as the user should look it up: "--length", or "-x" for a short one that
// has no long form.
std::string optionName(int code) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.letter == code)
            return std::string("--") + entry.name;
    }
    return std::string("-") + static_cast<char>(code);
}

// Digits only, no sign or blanks, within [low, high].
std::optional<std::uint32_t> wholeNumber(std::string_view text, std::uint32_t low,
                                         std::uint32_t high) {
    std::uint32_t value = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

struct NumberOption {
    int code;
    std::uint32_t low, high;
};
constexpr NumberOption kNumberOptions[] = {
    {'n', 1, kMaxCount}, {'l', 1, 999}, {'r', 0, 255}, {'g', 1, 255}};

const NumberOption& numberOption(int code) {
    for (const NumberOption& o : kNumberOptions) {
        if (o.code == code)
            return o;
    }
    return kNumberOptions[0];
}

std::string rangeError(const NumberOption& range) {
    return optionName(range.code) + ": допустимые значения — целое число от " +
           std::to_string(range.low) + " до " + std::to_string(range.high);
}

}  // namespace

std::span<const OptionEntry> optionTable() {
    return kOptions;
}

Command parseCommand(int argc, char* const argv[]) {
    Command command;
    Options& o = command.options;
    auto fail = [&command](std::string message) {
        command.action = Command::Action::UsageError;
        command.error = std::move(message);
        return command;
    };

    optind = 0;  // a fresh scan, also when called again
    opterr = 0;
    for (;;) {
        const GetoptTables& tables = getoptTables();
        const int code = getopt_long(argc, argv, tables.shortOptions.c_str(),
                                     tables.longOptions.data(), nullptr);
        if (code == -1)
            break;
        switch (code) {
            case 'n':
            case 'l':
            case 'r':
            case 'g': {
                const NumberOption& range = numberOption(code);
                const auto n = wholeNumber(optarg, range.low, range.high);
                if (!n)
                    return fail(rangeError(range));
                std::optional<int>* setting = code == 'l'   ? &o.length
                                              : code == 'r' ? &o.radius
                                              : code == 'g' ? &o.group
                                                            : nullptr;
                if (setting)
                    *setting = static_cast<int>(*n);
                else
                    o.count = *n;
                break;
            }
            case 'm':
                if (std::string_view(optarg) == "neighbourhood")
                    o.mode = Mode::Neighbourhood;
                else if (std::string_view(optarg) == "charset")
                    o.mode = Mode::Charset;
                else
                    return fail("--mode: допустимые значения — neighbourhood или charset");
                break;
            case 'u':
            case 'U':
                o.upper = code == 'u';
                break;
            case 'd':
            case 'D':
                o.digits = code == 'd';
                break;
            case 's':
            case 'S':
                o.specials = code == 's';
                break;
            case 'f':
                if (*optarg == '\0')
                    return fail("--settings: нужен путь к файлу настроек");
                o.settingsFile = optarg;
                break;
            case 'e':
                o.strength = true;
                break;
            case 'h':
                command.action = Command::Action::Help;
                break;
            case 'V':
                command.action = Command::Action::Version;
                break;
            case ':':
                return fail(optionName(optopt) + ": нужно значение");
            default:
                // getopt leaves an unknown long option's text in the argument it came from.
                return fail("неизвестный или неоднозначный параметр " +
                            shown(optopt != 0 ? std::string("-") + static_cast<char>(optopt)
                                              : std::string(argv[optind - 1])) +
                            " (список параметров: orvik-gen --help)");
        }
    }
    if (optind < argc)
        return fail("лишний аргумент " + shown(argv[optind]) +
                    " (список параметров: orvik-gen --help)");
    return command;
}

std::string versionText() {
    return "orvik-gen " ORVIK_VERSION "\n";
}

}  // namespace orvik::cli
