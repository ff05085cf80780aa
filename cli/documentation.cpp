#include "cli/documentation.h"

#include <string_view>
#include <vector>

#include "cli/option_table.h"

namespace orvik::cli {
namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kColumn = 25;  // where an option's description starts in --help

struct Texts {
    const char* synopsisOption;
    const char* name;
    const char* summary;
    const char* description;
    const char* files;
    const char* exitStatus;
    // Section headings of the man page.
    const char* nameHeading;
    const char* synopsisHeading;
    const char* descriptionHeading;
    const char* optionsHeading;
    const char* filesHeading;
    const char* exitHeading;
    const char* seeAlsoHeading;
};

const Texts kRussian{
    "ПАРАМЕТР",
    "orvik-gen",
    "пароли Orvik в командной строке",
    "Выводит пароли, по одному в строке, с теми же настройками, что и окно "
    "«Генератор Orvik-паролей»: сначала значения по умолчанию, затем файл настроек orvik.ini "
    "(если он есть), затем параметры. Ключ, которого в файле нет, сохраняет значение по "
    "умолчанию. Никаких файлов программа не записывает.",
    "orvik.ini лежит рядом с программой, если её папка открыта для записи; иначе это "
    "$XDG_CONFIG_HOME/orvik/orvik.ini (по умолчанию ~/.config/orvik/orvik.ini), а пока его нет — "
    "orvik.ini рядом с программой.",
    "0 — пароли выведены (или вывод закрыт читающей стороной), 1 — ошибка чтения настроек или "
    "записи вывода, 2 — неверные параметры или настройки.",
    "ИМЯ",
    "ОБЗОР",
    "ОПИСАНИЕ",
    "ПАРАМЕТРЫ",
    "ФАЙЛЫ",
    "КОД ВОЗВРАТА",
    "СМОТРИТЕ ТАКЖЕ",
};

const Texts kEnglish{
    "OPTION",
    "orvik-gen",
    "Orvik passwords on the command line",
    "Writes passwords, one a line, with the settings of the window \"Генератор Orvik-паролей\" "
    "(the Orvik password generator): first the defaults, then the settings file orvik.ini (when "
    "there is one), then the options. A key the file lacks keeps its default. The program "
    "writes no file.",
    "orvik.ini lies beside the program when its folder can be written; otherwise it is "
    "$XDG_CONFIG_HOME/orvik/orvik.ini (~/.config/orvik/orvik.ini by default), and until that "
    "exists, the orvik.ini beside the program.",
    "0: the passwords were written (or the reader closed the output); 1: the settings could not "
    "be read or the output not written; 2: bad options or settings.",
    "NAME",
    "SYNOPSIS",
    "DESCRIPTION",
    "OPTIONS",
    "FILES",
    "EXIT STATUS",
    "SEE ALSO",
};

const Texts& textsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

// Characters, not bytes: the texts are UTF-8.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The words of `text` in lines of at most `width` characters.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        std::string& line = lines.back();
        if (!line.empty() && columns(line) + 1 + columns(word) > width)
            lines.emplace_back();
        if (!lines.back().empty())
            lines.back() += ' ';
        lines.back() += word;
    }
    return lines;
}

std::string paragraph(std::string_view text, std::size_t width) {
    std::string out;
    for (const std::string& line : wrap(text, width))
        out += line + '\n';
    return out;
}

// "-x" for an option's short form. Appended piece by piece: GCC 12 misreads a concatenation
// that starts from a one-character string as an overlapping copy.
std::string shortForm(const OptionSpec& spec) {
    std::string form(1, '-');
    form.push_back(spec.letter);
    return form;
}

std::string optionHead(const OptionSpec& spec, Language language) {
    std::string head = spec.hasShort ? shortForm(spec).append(", ") : std::string(4, ' ');
    head.append("--").append(spec.name);
    const char* argument = language == Language::Russian ? spec.argument : spec.argumentEn;
    if (argument != nullptr)
        head += std::string(" ") + argument;
    return head;
}

// roff takes '-' as a hyphen and '\' as an escape; a line starting with '.' or '\'' would be a
// request.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

// The word as zsh and fish quote it: in single quotes, a quote as '\''.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

std::string helpText() {
    const Texts& t = kRussian;
    std::string text = std::string("Использование: orvik-gen [") + t.synopsisOption + "]...\n";
    text += paragraph(t.description, kWidth);
    text += '\n';
    for (const OptionSpec& spec : optionTable()) {
        const std::string head = "  " + optionHead(spec, Language::Russian);
        std::string line = head + std::string(kColumn - columns(head), ' ');
        const std::vector<std::string> words = wrap(spec.russian, kWidth - kColumn);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0)
                line = std::string(kColumn, ' ');
            text += line + words[i] + '\n';
        }
    }
    text += '\n';
    text += paragraph(std::string("Файлы: ") + t.files, kWidth);
    text += '\n';
    text += paragraph(std::string("Код возврата: ") + t.exitStatus, kWidth);
    return text;
}

std::string manPage(Language language, const std::string& version) {
    const Texts& t = textsFor(language);
    const bool russian = language == Language::Russian;
    std::string page;
    page.append(".TH ORVIK\\-GEN 1 \"\" \"orvik ")
        .append(roff(version))
        .append("\" \"")
        .append(russian ? "Команды пользователя" : "User Commands")
        .append("\"\n");
    page.append(".SH ").append(t.nameHeading).append("\norvik\\-gen \\- ");
    page.append(roff(t.summary)).append("\n");
    page.append(".SH ").append(t.synopsisHeading).append("\n.B orvik\\-gen\n[\\fI");
    page.append(t.synopsisOption).append("\\fR]...\n");
    page.append(".SH ").append(t.descriptionHeading).append("\n");
    page.append(roff(t.description)).append("\n");
    page.append(".SH ").append(t.optionsHeading).append("\n");
    for (const OptionSpec& spec : optionTable()) {
        page.append(".TP\n");
        if (spec.hasShort)
            page.append("\\fB\\").append(shortForm(spec)).append("\\fR, ");
        page.append("\\fB\\-\\-").append(roff(spec.name)).append("\\fR");
        const char* argument = russian ? spec.argument : spec.argumentEn;
        if (argument != nullptr)
            page.append(" \\fI").append(argument).append("\\fR");
        page.append("\n").append(roff(russian ? spec.russian : spec.english)).append("\n");
    }
    page.append(".SH ").append(t.filesHeading).append("\n").append(roff(t.files)).append("\n");
    page.append(".SH \"").append(t.exitHeading).append("\"\n");
    page.append(roff(t.exitStatus)).append("\n");
    page.append(".SH \"").append(t.seeAlsoHeading).append("\"\n.BR orvik (1)\n");
    return page;
}

std::string bashCompletion() {
    std::string all, numbers, files, words;
    for (const OptionSpec& spec : optionTable()) {
        std::string names = std::string("--").append(spec.name);
        if (spec.hasShort)
            names = shortForm(spec).append("|").append(names);
        all.append(all.empty() ? "" : " ").append("--").append(spec.name);
        if (spec.hasShort)
            all.append(" ").append(shortForm(spec));
        if (spec.argument == nullptr)
            continue;
        if (spec.file)
            files += (files.empty() ? "" : "|") + names;
        else if (spec.words != nullptr)
            words += "        " + names + ") COMPREPLY=($(compgen -W '" + spec.words +
                     "' -- \"$cur\")); return ;;\n";
        else
            numbers += (numbers.empty() ? "" : "|") + names;
    }
    return "# bash completion for orvik-gen, made from its option table.\n"
           "_orvik_gen() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    case $prev in\n" +
           words + "        " + files + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n" +
           "        " + numbers + ") return ;;\n" +
           "    esac\n"
           "    COMPREPLY=($(compgen -W '" +
           all +
           "' -- \"$cur\"))\n"
           "}\n"
           "complete -o filenames -F _orvik_gen orvik-gen\n";
}

std::string zshCompletion() {
    std::string text = "#compdef orvik-gen\n# zsh completion, made from the option table.\n";
    text += "_arguments -s \\\n";
    for (const OptionSpec& spec : optionTable()) {
        std::string help = spec.english;
        for (char& c : help) {
            if (c == '[' || c == ']' || c == ':')
                c = c == ':' ? ';' : c == '[' ? '(' : ')';
        }
        std::string action;
        if (spec.argument != nullptr)
            action = std::string(":") + spec.argumentEn + ":" +
                     (spec.file    ? "_files"
                      : spec.words ? std::string("(") + spec.words + ")"
                                   : " ");
        const std::string longSpec = std::string("--") + spec.name + "[" + help + "]" + action;
        if (spec.hasShort) {
            const std::string exclusive = std::string("(")
                                              .append(shortForm(spec))
                                              .append(" --")
                                              .append(spec.name)
                                              .append(")");
            text +=
                "  " + quoted(exclusive + shortForm(spec) + "[" + help + "]" + action) + " \\\n";
            text += "  " + quoted(exclusive + longSpec) + " \\\n";
        } else {
            text += "  " + quoted(longSpec) + " \\\n";
        }
    }
    return text + "\n";
}

std::string fishCompletion() {
    std::string text = "# fish completion for orvik-gen, made from its option table.\n";
    for (const OptionSpec& spec : optionTable()) {
        text += "complete -c orvik-gen";
        if (spec.hasShort)
            text.append(" -s ").push_back(spec.letter);
        text += std::string(" -l ") + spec.name;
        if (spec.argument != nullptr)
            text += spec.file ? " -r -F" : " -x";
        if (spec.words != nullptr)
            text += " -a " + quoted(spec.words);
        text += " -d " + quoted(spec.english) + "\n";
    }
    return text;
}

}  // namespace orvik::cli
