// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fixed_text.h"
#include "base/said.h"
#include "base/shown.h"
#include "base/symbol_set.h"
#include "cli/option_table.h"
#include "orvik/config.h"
#include "settings/profile.h"

namespace orvik::cli {
namespace {

using base::filled;
using base::shown;
using generation::Mode;

// Every message of the parser; {} is what is filled in.
namespace says {
// Starts with a blank because refusal() and parseCommand() append it to a finished sentence.
// Messages such as kRange, which already say what is accepted, go out without it.
constexpr base::Said kSeeHelp = base::said(" (список параметров: orvik-gen --help)");
constexpr base::Said kRange = base::said("{}: допустимые значения — целое число от {} до {}");
constexpr base::Said kWords = base::said("{}: допустимые значения — {}");
constexpr base::Said kNoFile = base::said("{}: нужен путь к файлу");
constexpr base::Said kTwice = base::said(
    "{}: задан дважды с разными значениями; второе не добавляется к первому, всё нужно "
    "задать одной строкой");
constexpr base::Said kNeedsValue = base::said("{}: нужно значение");
constexpr base::Said kSomeNeedsValue = base::said("параметру нужно значение");
constexpr base::Said kTakesNoValue = base::said("{}: этот параметр не принимает значения");
constexpr base::Said kUnknown = base::said("неизвестный или неоднозначный параметр {}");
constexpr base::Said kExtra = base::said("лишний аргумент {}");
// The blanks are filled in order: the two options first, then what each of them builds from.
// settle() has to pass its four values in that order, or the message credits an option with the
// other one's mode.
constexpr base::Said kModes =
    base::said("{} не сочетается с {}: первый строит пароль {}, второй — {}");
// Stands in for the single blank between two words of a row's list, so it carries its own blanks
// on both sides.
constexpr base::Said kOr = base::said(" или ");
constexpr base::Said kSpecialsLeftOut = base::said("--no-specials не сочетается с --specials");
constexpr base::Said kSiteAndRules = base::said(
    "--site не сочетается с --rules: правила берутся либо из списка сайтов, либо из --rules");
constexpr base::Said kListWithoutSite =
    base::said("--sites: список сайтов читается только для --site");
}  // namespace says

// What a mode's options build from, as the messages say it.
std::string_view builtFrom(Mode mode) {
    return base::text(mode == Mode::Neighbourhood ? base::said("из групп соседних клавиш")
                                                  : base::said("из набора символов"));
}

// Every word but "neighbourhood" gives Charset, so this relies on checkArgument() having refused
// anything outside the --mode row's two words before apply runs.
Mode modeNamed(std::string_view word) {
    return word == "neighbourhood" ? Mode::Neighbourhood : Mode::Charset;
}

// "0 O o 1 l I |": the symbols that read alike, each followed by a blank, for the help.
constexpr std::size_t kLookAlikeCount = base::kLookAlikes.size();
// Built at compile time so that the static_assert below can compare it with the help text. N
// symbols and the N - 1 blanks between them take 2N - 1 characters: 13 for the seven symbols
// quoted above.
constexpr auto kLookAlikesListed = [] {
    base::FixedText<2 * kLookAlikeCount - 1> listed;
    for (std::size_t i = 0; i < kLookAlikeCount; ++i) {
        listed.text[2 * i] = base::kLookAlikes[i];
        // The last symbol gets no blank: for i = N - 1 the index would be 2N - 1, one past the
        // characters asked for.
        if (i + 1 < kLookAlikeCount)
            listed.text[2 * i + 1] = ' ';
    }
    return listed;
}();
// Written out, as the catalogues read only literals; the compiler checks them against the
// constants.
constexpr const char* kNoLookAlikesHelp =
    base::toSay("выбирает режим charset; без символов, которые легко спутать: 0 O o 1 l I |");
// A change to base::kLookAlikes stops the build here until the help line is edited too. The list
// must stay at the very end of that line, separated by single blanks, because the check looks at
// the ending.
static_assert(std::string_view(kNoLookAlikesHelp).ends_with(kLookAlikesListed.view()));
constexpr const char* kLengthHelp =
    base::toSay("длина пароля, целое число от 1 до 999; с --rules — в пределах правил");
static_assert(settings::namesLengthRange(kLengthHelp));

// Each row serves several readers: GetoptTables takes code, name and argument from it,
// checkArgument() takes low, high, words and file, ModeChoices takes mode, and parseCommand()
// takes once and apply. Codes must differ, as optionRow() returns the first match. An apply may
// narrow a.number to int without a check, because the number was held to the row's range
// beforehand. Rows with no mode, such as --upper or --length, fit both modes and leave the choice
// alone.
constexpr OptionEntry kOptions[] = {
    {.code = 'n',
     .hasShort = true,
     .name = "count",
     .argument = base::toSay("N"),
     .low = 1,
     .high = kMaxCount,
     .apply = [](Command& c, const Argument& a) { c.options.count = a.number; },
     .russian = base::toSay("сколько паролей вывести, от 1 до 1000000000 (по умолчанию 1)")},
    {.code = 'l',
     .hasShort = true,
     .name = "length",
     .argument = base::toSay("L"),
     .low = settings::kShortestLength,
     .high = settings::kLongestLength,
     .apply = [](Command& c, const Argument& a) { c.options.settings.length = int(a.number); },
     .russian = kLengthHelp},
    {.code = 'm',
     .hasShort = true,
     .name = "mode",
     .argument = base::toSay("РЕЖИМ"),
     .words = "neighbourhood charset",
     .apply = [](Command& c, const Argument& a) { c.options.settings.mode = modeNamed(a.text); },
     .russian =
         base::toSay("neighbourhood — из групп соседних клавиш, charset — из набора символов")},
    {.code = 'r',
     .hasShort = true,
     .name = "radius",
     .argument = base::toSay("R"),
     .low = 0,
     .high = 255,
     .mode = generation::Mode::Neighbourhood,
     .apply = [](Command& c, const Argument& a) { c.options.settings.radius = int(a.number); },
     .russian = base::toSay("радиус соседства, от 0 до 255; выбирает режим neighbourhood")},
    {.code = 'g',
     .hasShort = true,
     .name = "group",
     .argument = base::toSay("G"),
     .low = 1,
     .high = 255,
     .mode = generation::Mode::Neighbourhood,
     .apply = [](Command& c, const Argument& a) { c.options.settings.group = int(a.number); },
     .russian =
         base::toSay("размер группы, от 1 до 255; группа длиннее пароля сокращается до его длины; "
                     "выбирает режим neighbourhood")},
    {.code = 'u',
     .hasShort = true,
     .name = "upper",
     .apply = [](Command& c, const Argument&) { c.options.settings.upper = true; },
     .russian = base::toSay("прописные буквы")},
    {.code = 'U',
     .hasShort = true,
     .name = "no-upper",
     .apply = [](Command& c, const Argument&) { c.options.settings.upper = false; },
     .russian = base::toSay("без прописных букв")},
    {.code = 'd',
     .hasShort = true,
     .name = "digits",
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.settings.digits = true; },
     .russian = base::toSay("цифры; выбирает режим charset")},
    {.code = 'D',
     .hasShort = true,
     .name = "no-digits",
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.settings.digits = false; },
     .russian = base::toSay("без цифр; выбирает режим charset")},
    {.code = 's',
     .hasShort = true,
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.settings.specials = true; },
     .russian = base::toSay("спецсимволы; выбирает режим charset")},
    {.code = 'S',
     .hasShort = true,
     .name = "no-specials",
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.settings.specials = false; },
     .russian = base::toSay("без спецсимволов; выбирает режим charset")},
    {.code = kSpecialSet,
     .name = "specials",
     .argument = base::toSay("НАБОР"),
     .once = true,
     .mode = generation::Mode::Charset,
     .apply =
         [](Command& c, const Argument& a) {
             // Giving a set also switches the class on, so --specials works without -s. A -S typed
             // later switches it off again, which parseCommand() looks for after the scan.
             c.options.settings.specials = true;
             // a.text is a view of the argument that getopt found in argv; the string made from it
             // lets the Command outlive argv.
             c.options.set.specials = std::string(a.text);
         },
     .russian = base::toSay(
         "спецсимволы из НАБОРА вместо обычных 22: любые знаки ASCII, кроме букв и "
         "цифр, пробел тоже; как -s, включает их; с --rules это класс special; выбирает "
         "режим charset")},
    {.code = kRules,
     .name = "rules",
     .argument = base::toSay("ПРАВИЛА"),
     .once = true,
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument& a) { c.options.set.rules = std::string(a.text); },
     .russian = base::toSay(
         "пароль по правилам сайта в формате passwordrules, например \"minlength: 8; "
         "required: upper; required: digit; max-consecutive: 2\": длина, обязательные и "
         "допустимые символы, серии одинаковых, всё в одной строке; без -l длина 20, "
         "приведённая к пределам правил; -U, -D, -S исключают свой класс, -u, -d, -s "
         "требуют, чтобы правила его допускали; выбирает режим charset")},
    {.code = kSite,
     .name = "site",
     .argument = base::toSay("САЙТ"),
     .once = true,
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument& a) { c.options.site = std::string(a.text); },
     .russian = base::toSay(
         "пароль по правилам САЙТА из своего списка sites.json или из встроенного каталога "
         "правил сайтов (см. «Файлы»): САЙТ — домен или адрес, https://Login.Example.com/"
         "вход — это login.example.com; поддомен берёт правила ближайшего домена над ним, "
         "если запись не только для самого домена; домен кириллицей находится и в виде "
         "xn--, и наоборот; сайт, которого нет ни там, ни там, — ошибка; не сочетается с "
         "--rules, остальное как с --rules; выбирает режим charset")},
    {.code = kSiteList,
     .name = "sites",
     .argument = base::toSay("ФАЙЛ"),
     .file = true,
     .apply = [](Command& c, const Argument& a) { c.options.siteList = std::string(a.text); },
     .russian = base::toSay("для --site читать свой список правил сайтов из ФАЙЛА, а не из "
                            "sites.json (см. «Файлы»)")},
    {.code = kVerbose,
     .name = "verbose",
     .apply = [](Command& c, const Argument&) { c.options.verbose = true; },
     .russian = base::toSay("с --site — строка в стандартный поток ошибок: какая запись взята, "
                            "из какого списка и её правила")},
    {.code = kNoLookAlikes,
     .name = "no-look-alikes",
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.set.noLookAlikes = true; },
     .russian = kNoLookAlikesHelp},
    {.code = kRequireEach,
     .name = "require-each",
     .mode = generation::Mode::Charset,
     .apply = [](Command& c, const Argument&) { c.options.set.requireEach = true; },
     .russian = base::toSay(
         "хотя бы один символ каждого класса: строчные буквы и выбранные -d, -s, -u, а с "
         "--rules — каждого класса, названного в правилах; выбирает режим charset")},
    {.code = 'f',
     .name = "settings",
     .argument = base::toSay("ФАЙЛ"),
     .file = true,
     .apply = [](Command& c, const Argument& a) { c.options.settingsFile = std::string(a.text); },
     .russian = base::toSay("читать настройки из ФАЙЛА, а не из orvik.ini (см. «Файлы»)")},
    {.code = 'e',
     .hasShort = true,
     .name = "strength",
     .apply = [](Command& c, const Argument&) { c.options.strength = true; },
     .russian = base::toSay(
         "после каждого пароля — табуляция и стойкость в битах: энтропия распределения, по "
         "которому генератор строит пароль при этих настройках; в режиме charset и с "
         "параметрами набора выше точная (с ними это log2 числа подходящих паролей), в "
         "режиме neighbourhood — нижняя оценка (точная для коротких групп)")},
    {.code = kGuesses,
     .name = "guesses",
     .apply = [](Command& c, const Argument&) { c.options.guesses = true; },
     .russian = base::toSay(
         "вместо паролей по строке, сначала число: энтропия, минимальная энтропия, log2 "
         "среднего числа попыток подбора и log2 числа попыток, за которые угадан каждый "
         "десятый пароль, тем, кто знает настройки и перебирает пароли от самых вероятных, "
         "и оба времени при 10^10 попыток в секунду; точно или нижняя оценка")},
    {.code = 'h',
     .hasShort = true,
     .name = "help",
     .apply = [](Command& c, const Argument&) { c.action = Command::Action::Help; },
     .russian = base::toSay("показать эту справку")},
    {.code = 'V',
     .hasShort = true,
     .name = "version",
     .apply = [](Command& c, const Argument&) { c.action = Command::Action::Version; },
     .russian = base::toSay("показать версию")},
};

// getopt_long's tables, made from kOptions.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing argument is told apart from an unknown option
    // Walks kOptions once. The short string comes out as ":n:l:m:r:g:uUdDsSehV": a colon after a
    // letter tells getopt that the letter takes a value, and rows without hasShort, such as
    // --settings, add no letter.
    GetoptTables() {
        for (const OptionEntry& entry : kOptions) {
            const int argument = entry.argument != nullptr ? required_argument : no_argument;
            // The -s row has no long name. A null name in the middle of the array would be read by
            // getopt_long as its end and hide every long option after it. The null flag makes
            // getopt_long return entry.code, the key that optionRow() looks up.
            if (entry.name != nullptr)
                longOptions.push_back({entry.name, argument, nullptr, entry.code});
            if (entry.hasShort) {
                shortOptions += static_cast<char>(entry.code);
                if (entry.argument != nullptr)
                    shortOptions += ':';
            }
        }
        // getopt_long is given no length; it stops at this all-zero entry, so it has to come last.
        longOptions.push_back({nullptr, 0, nullptr, 0});
    }
};

// Built on the first call and kept until the program ends, so the pointers handed to getopt_long
// stay valid through the whole scan and for later calls.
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
    // Refuses an empty text, a sign or a leading blank before any conversion. Leading zeros pass:
    // "007" reads as 7.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three refusals in one: a number too big for 32 bits, such as 4294967296, sets error;
    // trailing text, as in "12x", leaves end short of the text's end; and for --length 1000 the
    // value reads well but lies above the row's high.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// One of the blank-separated words.
bool isOneOf(std::string_view word, std::string_view words) {
    // Whole words are compared, case included: "char" does not match "charset", and an empty word
    // matches neither of the --mode row's words, so --mode= is refused.
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        if (words.substr(0, blank) == word)
            return true;
        // After the last word find() gives npos; dropping everything that is left then ends the
        // loop, where blank + 1 would wrap round to 0 and drop nothing.
        words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    }
    return false;
}

// The argument as the row takes it, or why it does not.
std::optional<std::string> checkArgument(const OptionEntry& row, Argument& argument) {
    // A nonzero high marks a row that takes a number. low cannot serve as the mark, since --radius
    // begins at 0. A numeric row with high left at 0 would skip the check and pass its text on
    // unconverted.
    if (row.high != 0) {
        const auto number = wholeNumber(argument.text, row.low, row.high);
        if (!number)
            return filled(says::kRange,
                          {optionName(row), std::to_string(row.low), std::to_string(row.high)});
        argument.number = *number;
    }
    if (row.words != nullptr && !isOneOf(argument.text, row.words)) {
        std::string listed;
        // Turns "neighbourhood charset" into "neighbourhood или charset", so the message follows
        // the row's words without a second list to maintain.
        for (const char c : std::string_view(row.words))
            listed += c == ' ' ? std::string(base::text(says::kOr)) : std::string(1, c);
        return filled(says::kWords, {optionName(row), listed});
    }
    // --settings= and --sites= arrive here with an empty text. Whether the file exists is not
    // looked at during parsing.
    if (row.file && argument.text.empty())
        return filled(says::kNoFile, {optionName(row)});
    return std::nullopt;
}

// Why getopt refused the word it stopped at.
std::string refusal(int code, std::string_view word) {
    // optopt holds the code getopt stumbled on, or 0 when it has none to give, as glibc leaves it
    // for an unknown long option. Without a row the message has to quote the word itself.
    const OptionEntry* known = optopt != 0 ? optionRow(optopt) : nullptr;
    // A long option given a value it takes none of is one that getopt names in optopt,
    // answered as a missing value by mingw-w64's getopt and as an unknown option by glibc's.
    if (known != nullptr && known->name != nullptr && known->argument == nullptr &&
        word.starts_with("--") && word.find('=') != std::string_view::npos)
        return filled(says::kTakesNoValue, {optionName(*known)}).append(base::text(says::kSeeHelp));
    // The leading colon of shortOptions is what makes getopt answer ':' for a missing value.
    // "--length" as the last word gives the message for --length; with no row found, the message
    // can name no option.
    if (code == ':') {
        if (known != nullptr)
            return filled(says::kNeedsValue, {optionName(*known)});
        return std::string(base::text(says::kSomeNeedsValue)).append(base::text(says::kSeeHelp));
    }
    // An unknown long option's text stays in the word it came from.
    // Appended piece by piece: GCC 12 misreads "-" + a one-character string as an overlap.
    std::string named(word);
    // Reached for a code that has a row but no short form. The --settings row has the code 'f'
    // without hasShort, so getopt refuses -f while optionRow('f') still finds the row; the letter
    // is named then, not the whole word it stood in.
    if (known != nullptr) {
        named.assign(1, '-');
        named.push_back(static_cast<char>(optopt));
    }
    return filled(says::kUnknown, {shown(named)}).append(base::text(says::kSeeHelp));
}

// The options that chose each mode, first of each: the one --mode named, and the first of the
// options that have only that mode.
struct ModeChoices {
    const OptionEntry* named = nullptr;
    // Indexed by the numeric value of Mode, so the enumerators in use must be 0 and 1; a further
    // mode needs a larger array and a new look at settle().
    const OptionEntry* implied[2] = {nullptr, nullptr};  // by Mode

    // Called once for each accepted option, in the order typed. A repeated --mode points at the
    // same row, and its last value is the one apply left in the settings. Options that switch
    // something off, such as -D, choose their mode just as -d does.
    void saw(const OptionEntry& row) {
        if (row.code == 'm')
            named = &row;
        else if (row.mode && implied[static_cast<int>(*row.mode)] == nullptr)
            implied[static_cast<int>(*row.mode)] = &row;
    }

    // The mode the options leave, with --mode's name for it, or why none.
    std::optional<std::string> settle(std::optional<Mode>& mode) const {
        // Rebuilds the option as the user would type it, so these two words must match those of
        // the --mode row.
        const auto name = [&](Mode m) {
            return std::string("--mode ") +
                   (m == Mode::Neighbourhood ? "neighbourhood" : "charset");
        };
        // Looks at each mode that some option implied. With -r 2 alone, the Neighbourhood pass
        // sets mode, and the Charset pass finds nothing implied and moves on. With no implying
        // option at all, mode stays as --mode left it, or unset.
        for (const Mode m : {Mode::Neighbourhood, Mode::Charset}) {
            const Mode other = m == Mode::Neighbourhood ? Mode::Charset : Mode::Neighbourhood;
            const OptionEntry* mine = implied[static_cast<int>(m)];
            const OptionEntry* theirs = implied[static_cast<int>(other)];
            if (mine == nullptr)
                continue;
            // For --mode charset -r 2, m is Neighbourhood and mode equals other, so the message
            // sets "--mode charset" against "--radius". It comes before the test of two implied
            // modes, so an explicit --mode is blamed first.
            if (named != nullptr && mode == other)
                return filled(says::kModes,
                              {name(other), optionName(*mine), builtFrom(other), builtFrom(m)});
            // Two implied modes clash, as in -r 2 -d. The Neighbourhood pass comes first and
            // returns here, so the Charset pass never meets this case and the pair is named in one
            // fixed order.
            if (theirs != nullptr && m == Mode::Neighbourhood)
                return filled(says::kModes, {optionName(*mine), optionName(*theirs), builtFrom(m),
                                             builtFrom(other)});
            if (named == nullptr)
                mode = m;
        }
        return std::nullopt;
    }
};

}  // namespace

std::span<const OptionEntry> optionTable() {
    return kOptions;
}

// Also turns the codes used by rulesMessage() into names. The rows have static storage, so the
// pointer stays valid and ModeChoices may keep it. Null means that no row has this code.
const OptionEntry* optionRow(int code) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Scans the words one by one, and each must pass lookup, argument check and the repeat check
// before its row's apply changes the Command. Rules that involve several options wait until the
// scan is over, so they see the final values. getopt keeps its state in globals, so two calls must
// not run at the same time.
Command parseCommand(int argc, char* const argv[]) {
    Command command;
    // Returns a copy of the Command with whatever options were applied so far; with UsageError
    // set, they are not a complete request. It also replaces a Help or Version seen earlier, so
    // --help followed by a stray word is an error.
    auto fail = [&command](std::string message) {
        command.action = Command::Action::UsageError;
        command.error = std::move(message);
        return command;
    };

    ModeChoices modes;
    std::vector<std::pair<int, std::string>> texts;  // the first text of each `once` option
    optind = 0;                                      // a fresh scan, also when called again
    // Keeps getopt from printing its own message on standard error; refusal() words the error, and
    // the caller gets it in the Command.
    opterr = 0;
    for (;;) {
        const GetoptTables& tables = getoptTables();
        const int code = getopt_long(argc, argv, tables.shortOptions.c_str(),
                                     tables.longOptions.data(), nullptr);
        if (code == -1)
            break;
        const OptionEntry* row = optionRow(code);
        // getopt_long answers a refused word with ':' or '?', so no row may use either as its
        // code. By then optind has moved on, hence the word before it.
        if (row == nullptr)
            return fail(refusal(code, argv[optind - 1]));
        // optarg is null for an option without a value, and a string_view must not be built from a
        // null pointer.
        Argument argument{optarg != nullptr ? std::string_view(optarg) : std::string_view()};
        if (auto refused = checkArgument(*row, argument))
            return fail(*std::move(refused));
        // Applies to the long texts, where a second value might be meant as an addition to the
        // first. The same text twice passes; --rules A --rules B is refused before apply could
        // overwrite A. Options without once simply take the last value.
        if (row->once) {
            const auto first = std::find_if(texts.begin(), texts.end(),
                                            [&](const auto& seen) { return seen.first == code; });
            if (first == texts.end())
                texts.emplace_back(code, argument.text);
            else if (first->second != argument.text)
                return fail(filled(says::kTwice, {optionName(*row)}));
        }
        row->apply(command, argument);
        modes.saw(*row);
    }
    // GNU getopt moves words that are not options behind the options, so after the scan optind
    // points at the first of them: for "-n 3 word" that is "word".
    if (optind < argc)
        return fail(filled(says::kExtra, {shown(argv[optind])}).append(base::text(says::kSeeHelp)));
    Options& o = command.options;
    // --specials sets this switch to true itself, so a false here comes from a -S typed after it.
    if (o.set.specials && o.settings.specials == false)
        return fail(std::string(base::text(says::kSpecialsLeftOut)));
    // Tested after the scan, as either option may come first. Both supply the rules for the same
    // request, so one would have to replace the other silently.
    if (o.site && o.set.rules)
        return fail(std::string(base::text(says::kSiteAndRules)));
    if (o.siteList && !o.site)
        return fail(std::string(base::text(says::kListWithoutSite)));
    // Runs last and may write the implied mode into the settings: -d alone leaves Charset there,
    // as if --mode charset had been typed.
    if (auto refused = modes.settle(o.settings.mode))
        return fail(*std::move(refused));
    return command;
}

// The three pieces are joined by the compiler, which requires ORVIK_VERSION to be a macro for a
// string literal.
std::string versionText() {
    return "orvik-gen " ORVIK_VERSION "\n";
}

}  // namespace orvik::cli
