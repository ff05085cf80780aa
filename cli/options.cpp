#include "cli/options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

namespace orvik::cli {
namespace {

constexpr option kLongOptions[] = {
    {"count", required_argument, nullptr, 'n'}, {"length", required_argument, nullptr, 'l'},
    {"mode", required_argument, nullptr, 'm'},  {"radius", required_argument, nullptr, 'r'},
    {"group", required_argument, nullptr, 'g'}, {"upper", no_argument, nullptr, 'u'},
    {"no-upper", no_argument, nullptr, 'U'},    {"digits", no_argument, nullptr, 'd'},
    {"no-digits", no_argument, nullptr, 'D'},   {"specials", no_argument, nullptr, 's'},
    {"no-specials", no_argument, nullptr, 'S'}, {"settings", required_argument, nullptr, 'f'},
    {"strength", no_argument, nullptr, 'e'},    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},     {nullptr, 0, nullptr, 0},
};
constexpr char kShortOptions[] = ":n:l:m:r:g:uUdDsSehV";

// An option's name as the user should look it up: "--length", or "-x" for a short one that
// has no long form.
std::string optionName(int code) {
    for (const option& o : kLongOptions) {
        if (o.name != nullptr && o.val == code)
            return std::string("--") + o.name;
    }
    return std::string("-") + static_cast<char>(code);
}

// A user's text shown back in a message: control characters could drive the terminal.
std::string shown(std::string_view text) {
    std::string out;
    for (unsigned char c : text)
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    return out;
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
        const int code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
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

std::string helpText() {
    return R"(Использование: orvik-gen [ПАРАМЕТР]...
Выводит пароли, по одному в строке, с теми же настройками, что и окно
«Генератор Orvik-паролей»: сначала значения по умолчанию, затем файл orvik.ini
рядом с программой (если он есть), затем параметры. Никаких файлов программа
не записывает.

  -n, --count N          сколько паролей вывести, от 1 до 1000000000
                         (по умолчанию 1)
  -l, --length L         длина пароля, целое число от 1 до 999
  -m, --mode РЕЖИМ       neighbourhood — из групп соседних клавиш,
                         charset — из набора символов
  -r, --radius R         радиус соседства, от 0 до 255
  -g, --group G          размер группы, от 1 до 255; группа длиннее пароля
                         сокращается до его длины
  -u, --upper            прописные буквы
  -U, --no-upper         без прописных букв
  -d, --digits           цифры (только в режиме charset)
  -D, --no-digits        без цифр
  -s, --specials         спецсимволы (только в режиме charset)
  -S, --no-specials      без спецсимволов
      --settings ФАЙЛ    читать настройки из ФАЙЛА, а не из orvik.ini
                         рядом с программой
  -e, --strength         после каждого пароля — табуляция и стойкость
                         в битах: энтропия распределения, по которому
                         генератор строит пароль при этих настройках;
                         в режиме charset точная, в режиме neighbourhood —
                         нижняя оценка (точная для коротких групп)
  -h, --help             показать эту справку
  -V, --version          показать версию

Код возврата: 0 — пароли выведены (или вывод закрыт читающей стороной),
1 — ошибка чтения настроек или записи вывода, 2 — неверные параметры
или настройки.
)";
}

std::string versionText() {
    return "orvik-gen " ORVIK_VERSION "\n";
}

}  // namespace orvik::cli
