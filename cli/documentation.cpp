// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/documentation.h"

#include <string_view>
#include <vector>

#include "base/said.h"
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
    const char *siteList, *siteFormat;  // where the user's list of sites lies, and what it holds
    const char* exitStatus;
    // Command lines, each with what it does.
    const char* examples[4][2];
    // Section headings of the man page.
    const char* nameHeading;
    const char* synopsisHeading;
    const char* descriptionHeading;
    const char* optionsHeading;
    const char* filesHeading;
    const char* exitHeading;
    const char* seeAlsoHeading;
    const char* examplesHeading;
};

// Where the files are, named as this system's users name their folders. The man pages are
// Linux's.
#ifdef _WIN32
constexpr const char* kFilesRussian = base::toSay(
    "orvik.ini лежит рядом с программой, если её папка открыта для записи, программа не "
    "установлена в неё установщиком и не запущена из временной папки (например, прямо из "
    "zip-архива). Иначе это %APPDATA%\\orvik\\orvik.ini, а пока его нет, копия, которую не "
    "устанавливали, читает orvik.ini рядом с собой.");
constexpr const char* kSitesRussian = base::toSay(
    "Свой список правил сайтов для --site, sites.json, лежит там, куда программа записала бы "
    "orvik.ini: рядом с программой или в %APPDATA%\\orvik\\sites.json.");
#else
constexpr const char* kFilesRussian = base::toSay(
    "orvik.ini лежит рядом с программой, если её папка открыта для записи и программа в ней не "
    "установлена. Установленная программа (пакетом или make install: папка bin, рядом с которой "
    "в share/applications лежит ярлык программы) и программа в папке, закрытой для записи, "
    "читают $XDG_CONFIG_HOME/orvik/orvik.ini (по умолчанию ~/.config/orvik/orvik.ini), а пока "
    "его нет — настройки администратора: установленная — первый orvik/orvik.ini в папках "
    "$XDG_CONFIG_DIRS (по умолчанию /etc/xdg/orvik/orvik.ini), другая — orvik.ini рядом с собой.");
constexpr const char* kSitesRussian = base::toSay(
    "Свой список правил сайтов для --site, sites.json, лежит там, куда программа записала бы "
    "orvik.ini: рядом с программой или в $XDG_CONFIG_HOME/orvik/sites.json (по умолчанию "
    "~/.config/orvik/sites.json).");
#endif
constexpr const char* kSiteFormatRussian = base::toSay(
    "Он в формате встроенного каталога (apple/password-manager-resources), и записи можно "
    "переносить из одного в другой: {\"example.com\": {\"password-rules\": \"minlength: 8; "
    "required: digit;\"}}; \"exact-domain-match-only\": true — запись только для самого домена, "
    "не для поддоменов. Сайт ищется сначала в нём, потом в каталоге; программа список только "
    "читает, и без него ошибки нет.");

// Every text of the help and the pages but the options'; {} is what is filled in.
namespace says {
constexpr base::Said kUsage = base::said("Использование: orvik-gen [{}]...");
constexpr base::Said kFiles = base::said("Файлы: {}");
constexpr base::Said kExitStatus = base::said("Код возврата: {}");
constexpr base::Said kUserCommands = base::said("Команды пользователя");
}  // namespace says

const Texts kTexts{
    base::toSay("ПАРАМЕТР"),
    "orvik-gen",
    base::toSay("пароли Orvik в командной строке"),
    base::toSay(
        "Выводит пароли, по одному в строке, с теми же настройками, что и окно "
        "«Генератор Orvik-паролей»: сначала значения по умолчанию, затем файл настроек orvik.ini "
        "(если он есть), затем параметры. Ключ, которого в файле нет, сохраняет значение по "
        "умолчанию. Никаких файлов программа не записывает."),
    kFilesRussian,
    kSitesRussian,
    kSiteFormatRussian,
    base::toSay(
        "0 — пароли выведены (или вывод закрыт читающей стороной), 1 — ошибка чтения настроек, "
        "списка сайтов или записи вывода, 2 — неверные параметры, настройки или список сайтов, "
        "сайт без правил."),
    {{"orvik-gen -n 5 -m charset -l 20 -d -s -u --require-each -e",
      base::toSay(
          "пять стойких паролей для сайта: 20 символов из всего набора, в каждом есть цифра, "
          "спецсимвол и прописная буква, после каждого — стойкость в битах")},
     {"orvik-gen -l 16 -g 3 -r 1 -u",
      base::toSay("пароль из групп по три соседние клавиши, с прописными буквами")},
     {"orvik-gen --rules 'minlength: 8; maxlength: 20; required: lower, upper; required: digit'",
      base::toSay("пароль по правилам сайта")},
     {"orvik-gen -n 3 -e --verbose --site https://login.bankofamerica.com/",
      base::toSay("три пароля по опубликованным правилам сайта bankofamerica.com из встроенного "
                  "каталога, строка о взятой записи — в стандартный поток ошибок")}},
    base::toSay("ИМЯ"),
    base::toSay("ОБЗОР"),
    base::toSay("ОПИСАНИЕ"),
    base::toSay("ПАРАМЕТРЫ"),
    base::toSay("ФАЙЛЫ"),
    base::toSay("КОД ВОЗВРАТА"),
    base::toSay("СМОТРИТЕ ТАКЖЕ"),
    base::toSay("ПРИМЕРЫ"),
};

// The texts of the tables in one language.
class Words {
  public:
    explicit Words(std::string_view language) : language_(language) {}
    std::string_view operator()(const char* russian) const {
        return base::textIn(language_, base::said(russian));
    }
    std::string_view operator()(base::Said said) const { return base::textIn(language_, said); }

  private:
    std::string_view language_;
};

Words wordsFor(Language language) {
    return Words(language == Language::Russian ? "ru" : "en");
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
std::string shortForm(const OptionEntry& entry) {
    std::string form(1, '-');
    form.push_back(static_cast<char>(entry.code));
    return form;
}

// "-x, --name", "    --name" or "-x".
std::string optionHead(const OptionEntry& entry, const Words& say) {
    std::string head = entry.hasShort ? shortForm(entry) : std::string(4, ' ');
    if (entry.name != nullptr)
        head.append(entry.hasShort ? ", " : "").append("--").append(entry.name);
    if (entry.argument != nullptr)
        head.append(" ").append(say(entry.argument));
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
    const Texts& t = kTexts;
    const Words say(base::languageInUse());
    std::string text = base::filled(say(says::kUsage), {say(t.synopsisOption)}) + "\n";
    text += paragraph(say(t.description), kWidth);
    text += '\n';
    for (const OptionEntry& entry : optionTable()) {
        const std::string head = "  " + optionHead(entry, say);
        std::string line = head + std::string(kColumn - std::min(kColumn - 1, columns(head)), ' ');
        const std::vector<std::string> words = wrap(say(entry.russian), kWidth - kColumn);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i > 0)
                line = std::string(kColumn, ' ');
            text += line + words[i] + '\n';
        }
    }
    text += '\n';
    text += paragraph(base::filled(say(says::kFiles), {say(t.files)}), kWidth);
    text += paragraph(std::string(say(t.siteList)) + ' ' + std::string(say(t.siteFormat)), kWidth);
    text += '\n';
    text += paragraph(base::filled(say(says::kExitStatus), {say(t.exitStatus)}), kWidth);
    return text;
}

std::string manPage(Language language, const std::string& version) {
    const Texts& t = kTexts;
    const Words say = wordsFor(language);
    std::string page;
    page.append(".TH ORVIK\\-GEN 1 \"\" \"orvik ")
        .append(roff(version))
        .append("\" \"")
        .append(say(says::kUserCommands))
        .append("\"\n");
    page.append(".SH ").append(say(t.nameHeading)).append("\norvik\\-gen \\- ");
    page.append(roff(say(t.summary))).append("\n");
    page.append(".SH ").append(say(t.synopsisHeading)).append("\n.B orvik\\-gen\n[\\fI");
    page.append(say(t.synopsisOption)).append("\\fR]...\n");
    page.append(".SH ").append(say(t.descriptionHeading)).append("\n");
    page.append(roff(say(t.description))).append("\n");
    page.append(".SH ").append(say(t.optionsHeading)).append("\n");
    for (const OptionEntry& entry : optionTable()) {
        page.append(".TP\n");
        if (entry.hasShort)
            page.append("\\fB\\").append(shortForm(entry)).append("\\fR");
        if (entry.hasShort && entry.name != nullptr)
            page.append(", ");
        if (entry.name != nullptr)
            page.append("\\fB\\-\\-").append(roff(entry.name)).append("\\fR");
        if (entry.argument != nullptr)
            page.append(" \\fI").append(say(entry.argument)).append("\\fR");
        page.append("\n").append(roff(say(entry.russian))).append("\n");
    }
    page.append(".SH ").append(say(t.filesHeading)).append("\n");
    page.append(roff(say(t.files))).append("\n");
    page.append(".PP\n").append(roff(say(t.siteList))).append("\n").append(roff(say(t.siteFormat)));
    page.append("\n");
    page.append(".SH \"").append(say(t.exitHeading)).append("\"\n");
    page.append(roff(say(t.exitStatus))).append("\n");
    page.append(".SH ").append(say(t.examplesHeading)).append("\n");
    for (const auto& [command, what] : t.examples)
        page.append(".TP\n\\fB")
            .append(roff(command))
            .append("\\fR\n")
            .append(roff(say(what)))
            .append("\n");
    page.append(".SH \"").append(say(t.seeAlsoHeading)).append("\"\n.BR orvik (1)\n");
    return page;
}

std::string bashCompletion() {
    std::string all, values, files, words;  // values: free text, nothing to offer
    for (const OptionEntry& entry : optionTable()) {
        std::string names = entry.hasShort ? shortForm(entry) : std::string();
        if (entry.name != nullptr) {
            names.append(names.empty() ? "" : "|").append("--").append(entry.name);
            all.append(all.empty() ? "" : " ").append("--").append(entry.name);
        }
        if (entry.hasShort)
            all.append(all.empty() ? "" : " ").append(shortForm(entry));
        if (entry.argument == nullptr)
            continue;
        if (entry.file)
            files += (files.empty() ? "" : "|") + names;
        else if (entry.words != nullptr)
            words += "        " + names + ") COMPREPLY=($(compgen -W '" + entry.words +
                     "' -- \"$cur\")); return ;;\n";
        else
            values += (values.empty() ? "" : "|") + names;
    }
    return "# bash completion for orvik-gen, made from its option table.\n"
           "_orvik_gen() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    case $prev in\n" +
           // One name a line, each one word, blanks and all.
           words + "        " + files +
           ") mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); return ;;\n" + "        " + values +
           ") return ;;\n" +
           "    esac\n"
           "    COMPREPLY=($(compgen -W '" +
           all +
           "' -- \"$cur\"))\n"
           "}\n"
           "complete -o filenames -F _orvik_gen orvik-gen\n";
}

// The completions describe the options in English, whatever the language of the build.
std::string zshCompletion() {
    const Words say = wordsFor(Language::English);
    std::string text = "#compdef orvik-gen\n# zsh completion, made from the option table.\n";
    text += "_arguments -s \\\n";
    for (const OptionEntry& entry : optionTable()) {
        std::string help(say(entry.russian));
        for (char& c : help) {
            if (c == '[' || c == ']' || c == ':')
                c = c == ':' ? ';' : c == '[' ? '(' : ')';
        }
        std::string action;
        if (entry.argument != nullptr)
            action = std::string(":").append(say(entry.argument)) + ":" +
                     (entry.file    ? "_files"
                      : entry.words ? std::string("(") + entry.words + ")"
                                    : " ");
        if (entry.name == nullptr) {
            text += "  " + quoted(shortForm(entry) + "[" + help + "]" + action) + " \\\n";
            continue;
        }
        const std::string longForm = std::string("--") + entry.name + "[" + help + "]" + action;
        if (entry.hasShort) {
            const std::string exclusive = std::string("(")
                                              .append(shortForm(entry))
                                              .append(" --")
                                              .append(entry.name)
                                              .append(")");
            text +=
                "  " + quoted(exclusive + shortForm(entry) + "[" + help + "]" + action) + " \\\n";
            text += "  " + quoted(exclusive + longForm) + " \\\n";
        } else {
            text += "  " + quoted(longForm) + " \\\n";
        }
    }
    return text + "\n";
}

std::string fishCompletion() {
    const Words say = wordsFor(Language::English);
    std::string text = "# fish completion for orvik-gen, made from its option table.\n";
    for (const OptionEntry& entry : optionTable()) {
        text += "complete -c orvik-gen";
        if (entry.hasShort)
            text.append(" -s ").push_back(static_cast<char>(entry.code));
        if (entry.name != nullptr)
            text += std::string(" -l ") + entry.name;
        if (entry.argument != nullptr)
            text += entry.file ? " -r -F" : " -x";
        if (entry.words != nullptr)
            text += " -a " + quoted(entry.words);
        text += " -d " + quoted(say(entry.russian)) + "\n";
    }
    return text;
}

}  // namespace orvik::cli
