// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "generation/shown.h"
#include "generation/symbol_set.h"

namespace orvik::cli {
namespace {

using generation::shown;

// "0 O o 1 l I |": the symbols that read alike, each followed by a blank, for the help.
constexpr std::size_t kLookAlikeCount = generation::kLookAlikes.size();
template <std::size_t N>
struct Text {
    char text[N];
};
template <std::size_t N>
constexpr Text<N + 2 * kLookAlikeCount - 1> withLookAlikes(const char (&lead)[N]) {
    Text<N + 2 * kLookAlikeCount - 1> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        out.text[at++] = lead[i];
    for (std::size_t i = 0; i < kLookAlikeCount; ++i) {
        if (i > 0)
            out.text[at++] = ' ';
        out.text[at++] = generation::kLookAlikes[i];
    }
    out.text[at] = '\0';
    return out;
}
constexpr auto kNoLookAlikesRussian = withLookAlikes("без символов, которые легко спутать: ");
constexpr auto kNoLookAlikesEnglish = withLookAlikes("no symbols that read alike: ");

constexpr OptionEntry kOptions[] = {
    {.code = 'n',
     .hasShort = true,
     .name = "count",
     .argument = "N",
     .argumentEn = "N",
     .low = 1,
     .high = kMaxCount,
     .russian = "сколько паролей вывести, от 1 до 1000000000 (по умолчанию 1)",
     .english = "how many passwords to write, from 1 to 1000000000 (1 by default)"},
    {.code = 'l',
     .hasShort = true,
     .name = "length",
     .argument = "L",
     .argumentEn = "L",
     .low = 1,
     .high = 999,
     .russian = "длина пароля, целое число от 1 до 999; с --rules — в пределах правил",
     .english = "the password's length, a whole number from 1 to 999; with --rules, within the "
                "rules' range"},
    {.code = 'm',
     .hasShort = true,
     .name = "mode",
     .argument = "РЕЖИМ",
     .argumentEn = "MODE",
     .words = "neighbourhood charset",
     .russian = "neighbourhood — из групп соседних клавиш, charset — из набора символов",
     .english = "neighbourhood: groups of neighbouring keys; charset: symbols drawn from a set"},
    {.code = 'r',
     .hasShort = true,
     .name = "radius",
     .argument = "R",
     .argumentEn = "R",
     .low = 0,
     .high = 255,
     .russian = "радиус соседства, от 0 до 255",
     .english = "how far a neighbour lies from its group's key, from 0 to 255"},
    {.code = 'g',
     .hasShort = true,
     .name = "group",
     .argument = "G",
     .argumentEn = "G",
     .low = 1,
     .high = 255,
     .russian = "размер группы, от 1 до 255; группа длиннее пароля сокращается до его длины",
     .english = "the group size, from 1 to 255; a group longer than the password is cut to its "
                "length"},
    {.code = 'u',
     .hasShort = true,
     .name = "upper",
     .russian = "прописные буквы",
     .english = "uppercase letters"},
    {.code = 'U',
     .hasShort = true,
     .name = "no-upper",
     .russian = "без прописных букв",
     .english = "no uppercase letters"},
    {.code = 'd',
     .hasShort = true,
     .name = "digits",
     .russian = "цифры (только в режиме charset)",
     .english = "digits (charset mode only)"},
    {.code = 'D',
     .hasShort = true,
     .name = "no-digits",
     .russian = "без цифр",
     .english = "no digits"},
    {.code = 's',
     .hasShort = true,
     .russian = "спецсимволы (только в режиме charset)",
     .english = "special characters (charset mode only)"},
    {.code = 'S',
     .hasShort = true,
     .name = "no-specials",
     .russian = "без спецсимволов",
     .english = "no special characters"},
    {.code = kSpecialSet,
     .name = "specials",
     .argument = "НАБОР",
     .argumentEn = "SET",
     .russian = "спецсимволы из НАБОРА вместо обычных 22: любые знаки ASCII, кроме букв и "
                "цифр, пробел тоже; как -s, включает их; с --rules это класс special",
     .english = "the special characters of SET in place of the usual 22: any ASCII symbols but "
                "letters and digits, the blank too; turns them on, as -s does; with --rules, "
                "the class special"},
    {.code = kRules,
     .name = "rules",
     .argument = "ПРАВИЛА",
     .argumentEn = "RULES",
     .russian = "пароль по правилам сайта в формате passwordrules, например \"minlength: 8; "
                "required: upper; required: digit; max-consecutive: 2\": длина, обязательные и "
                "допустимые символы, серии одинаковых; без -l длина 20, приведённая к пределам "
                "правил",
     .english = "a password for a site's rules in the passwordrules format, such as "
                "\"minlength: 8; required: upper; required: digit; max-consecutive: 2\": "
                "length, required and allowed symbols, runs of one symbol; without -l, the "
                "length is 20 brought within the rules' range"},
    {.code = kNoLookAlikes,
     .name = "no-look-alikes",
     .russian = kNoLookAlikesRussian.text,
     .english = kNoLookAlikesEnglish.text},
    {.code = kRequireEach,
     .name = "require-each",
     .russian = "хотя бы один символ каждого класса: строчные буквы и выбранные -d, -s, -u, а с "
                "--rules — каждого класса, названного в правилах",
     .english = "a symbol at least of every class: the lowercase letters and those chosen by "
                "-d, -s, -u, or with --rules every class the rules name"},
    {.code = 'f',
     .name = "settings",
     .argument = "ФАЙЛ",
     .argumentEn = "FILE",
     .file = true,
     .russian = "читать настройки из ФАЙЛА, а не из orvik.ini (см. «Файлы»)",
     .english = "read the settings from FILE instead of orvik.ini (see FILES)"},
    {.code = 'e',
     .hasShort = true,
     .name = "strength",
     .russian = "после каждого пароля — табуляция и стойкость в битах: энтропия распределения, по "
                "которому генератор строит пароль при этих настройках; в режиме charset и с "
                "параметрами набора выше точная (с ними это log2 числа подходящих паролей), в "
                "режиме neighbourhood — нижняя оценка (точная для коротких групп)",
     .english = "after each password, a tab and its strength in bits: the entropy of the "
                "distribution the generator draws from with these settings; exact in charset "
                "mode and with the set's options above (with them, log2 of the number of "
                "passwords that keep the rules), a lower bound in neighbourhood mode (exact for "
                "short groups)"},
    {.code = 'h',
     .hasShort = true,
     .name = "help",
     .russian = "показать эту справку",
     .english = "show this help"},
    {.code = 'V',
     .hasShort = true,
     .name = "version",
     .russian = "показать версию",
     .english = "show the version"},
};

// getopt_long's tables, made from kOptions.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing argument is told apart from an unknown option
    GetoptTables() {
        for (const OptionEntry& entry : kOptions) {
            const int argument = entry.argument != nullptr ? required_argument : no_argument;
            if (entry.name != nullptr)
                longOptions.push_back({entry.name, argument, nullptr, entry.code});
            if (entry.hasShort) {
                shortOptions += static_cast<char>(entry.code);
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

// An option's name as the user should look it up: "--length", or "-s" for a short one that
// has no long form.
std::string optionName(const OptionEntry& entry) {
    if (entry.name != nullptr)
        return std::string("--") + entry.name;
    return std::string("-") + static_cast<char>(entry.code);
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

std::string rangeError(const OptionEntry& entry) {
    return optionName(entry) + ": допустимые значения — целое число от " +
           std::to_string(entry.low) + " до " + std::to_string(entry.high);
}

}  // namespace

std::span<const OptionEntry> optionTable() {
    return kOptions;
}

const OptionEntry* optionRow(int code) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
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
        const OptionEntry* row = optionRow(code);
        if (row != nullptr && row->high != 0) {
            const auto n = wholeNumber(optarg, row->low, row->high);
            if (!n)
                return fail(rangeError(*row));
            if (code == 'n')
                o.count = *n;
            else if (auto* setting = code == 'l'   ? &o.length
                                     : code == 'r' ? &o.radius
                                     : code == 'g' ? &o.group
                                                   : nullptr)
                *setting = static_cast<int>(*n);
            else
                return fail(optionName(*row) + ": число некуда записать");
            continue;
        }
        switch (code) {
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
            case kSpecialSet:
                o.specials = true;
                o.specialSet = optarg;
                break;
            case kRules:
                o.rules = optarg;
                break;
            case kNoLookAlikes:
                o.noLookAlikes = true;
                break;
            case kRequireEach:
                o.requireEach = true;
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
            default: {
                // getopt names the option it knows in optopt. A long option given a value it
                // does not take is one of those, answered as a missing value by mingw-w64's
                // getopt and as an unknown option by glibc's. An unknown long option's text
                // stays in the argument it came from.
                const std::string_view word = argv[optind - 1];
                const OptionEntry* known = optopt != 0 ? optionRow(optopt) : nullptr;
                if (known != nullptr && known->name != nullptr && known->argument == nullptr &&
                    word.starts_with("--") && word.find('=') != std::string_view::npos)
                    return fail(optionName(*known) +
                                ": этот параметр не принимает значения (список параметров: "
                                "orvik-gen --help)");
                if (code == ':')
                    return fail(known != nullptr
                                    ? optionName(*known) + ": нужно значение"
                                    : "параметру нужно значение (список параметров: orvik-gen "
                                      "--help)");
                return fail("неизвестный или неоднозначный параметр " +
                            shown(known != nullptr ? "-" + std::string(1, static_cast<char>(optopt))
                                                   : std::string(word)) +
                            " (список параметров: orvik-gen --help)");
            }
        }
    }
    if (optind < argc)
        return fail("лишний аргумент " + shown(argv[optind]) +
                    " (список параметров: orvik-gen --help)");
    if (o.mode == Mode::Neighbourhood && o.evenDraw())
        return fail(
            "--mode neighbourhood не сочетается с --rules, --specials, --no-look-alikes "
            "и --require-each: они строят пароль из набора символов");
    return command;
}

std::string versionText() {
    return "orvik-gen " ORVIK_VERSION "\n";
}

}  // namespace orvik::cli
