// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/site_rules.h"

#include <variant>
#include <vector>

#include "base/fixed_text.h"
#include "base/said.h"
#include "base/shown.h"
#include "cli/rules_words.h"
#include "generation/rules/site_catalogue.h"
#include "generation/rules/site_list.h"
#include "platform/files.h"

namespace orvik::cli {
namespace {

using base::displayed;
using base::filled;
using base::shown;
using base::text;
using generation::quoted;
using generation::SiteEntry;
using generation::SiteListError;
using generation::SiteNameFault;
using Kind = SiteListError::Kind;
using Status = SiteRules::Status;

// Every message about --site and the lists of sites; {} is what is filled in, names from a
// list come quoted, the list first.
namespace says {
// Takes the place of a file path in kAt when the built-in catalogue itself is refused, so that
// such an error has the same form as one in the user's list.
constexpr base::Said kCatalogue = base::said("встроенный каталог");
constexpr base::Said kFromCatalogue = base::said("из встроенного каталога");
// Goes whole into the third slot of kUsed, as kFromCatalogue does for an entry from the catalogue.
constexpr base::Said kFromList = base::said("из {}, строка {}");
// The slots are the site asked for, the site of the entry found, where that entry came from, and
// its rules.
constexpr base::Said kUsed = base::said("сайт {}: правила {} {}: «{}»");
constexpr base::Said kUnknown = base::said(
    "для сайта {} нет правил ни в {}, ни во встроенном каталоге: задайте их параметром --rules "
    "или добавьте сайт в этот список");
constexpr base::Said kNotASite = base::said("--site: {} — {}");
constexpr base::Said kEmpty = base::said("в этом адресе нет имени сайта");
constexpr base::Said kNotAHost = base::said(
    "не имя сайта: в нём бывают только буквы, цифры, дефисы и точки между непустыми частями, "
    "дефис — не с краю части");
constexpr base::Said kIdna = base::said("не имя сайта: IDNA его не принимает");
constexpr base::Said kNoSuchList = base::said("--sites: нет такого файла: {}");
constexpr base::Said kTooLarge = base::said("{}: список сайтов больше {} МиБ, не прочитан");
constexpr base::Said kNotRead = base::said("{}: список сайтов не прочитан: {}");
constexpr base::Said kAt = base::said("{}: строка {}: {}");
constexpr base::Said kNotJson = base::said("это не JSON");
// Said through text() without filling: the braces here are sample JSON, not slots.
constexpr base::Said kNotAnObject =
    base::said("список сайтов — объект JSON: {\"example.com\": {\"password-rules\": \"…\"}, …}");
constexpr base::Said kEntryNotObject =
    base::said("сайт {}: запись — объект JSON: {\"password-rules\": \"…\"}");
constexpr base::Said kNoRules = base::said("сайт {}: нет «password-rules»");
constexpr base::Said kNotText = base::said("сайт {}: «password-rules» — строка в кавычках");
constexpr base::Said kNotTrueOrFalse =
    base::said("сайт {}: «exact-domain-match-only» — true или false");
constexpr base::Said kUnknownMember = base::said(
    "сайт {}: неизвестное поле {} (известны «password-rules» и «exact-domain-match-only»)");
constexpr base::Said kMemberTwice = base::said("сайт {}: поле {} задано дважды");
constexpr base::Said kSiteTwice = base::said("сайт {} уже задан в строке {} как {}");
constexpr base::Said kNameFault = base::said("{} — {}");
constexpr base::Said kBadRules = base::said("сайт {}: {}");
constexpr base::Said kRulesOfSite = base::said("сайт {}: {}");
}  // namespace says

// Used both for the site typed after --site and for a name inside a list; the caller puts the
// offending name in front.
std::string_view faultWords(SiteNameFault fault) {
    switch (fault) {
        case SiteNameFault::Empty:
            return text(says::kEmpty);
        case SiteNameFault::NotAHost:
            return text(says::kNotAHost);
        case SiteNameFault::Idna:
            return text(says::kIdna);
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new fault has no words.
    return text(says::kNotAHost);
}

// A site as messages name it: in its own script, with its ASCII form beside it when that
// differs.
std::string siteWords(const generation::SiteName& site) {
    if (site.unicode == site.ascii)
        return displayed(site.ascii);
    return displayed(site.unicode) + " (" + site.ascii + ")";
}

// Words for the fault alone: the caller adds the list and the line through kAt, so the same text
// serves the user's list and the catalogue.
std::string problem(const SiteListError& e) {
    const std::string site = quoted(e.site);
    switch (e.kind) {
        case Kind::NotJson:
            return std::string(text(says::kNotJson));
        case Kind::NotAnObject:
            return std::string(text(says::kNotAnObject));
        case Kind::EntryNotObject:
            return filled(says::kEntryNotObject, {site});
        case Kind::NoRules:
            return filled(says::kNoRules, {site});
        case Kind::NotText:
            return filled(says::kNotText, {site});
        case Kind::NotTrueOrFalse:
            return filled(says::kNotTrueOrFalse, {site});
        case Kind::UnknownMember:
            return filled(says::kUnknownMember, {site, quoted(e.member)});
        case Kind::MemberTwice:
            return filled(says::kMemberTwice, {site, quoted(e.member)});
        case Kind::SiteTwice:
            return filled(says::kSiteTwice, {site, std::to_string(e.firstLine), quoted(e.other)});
        // Here the reader's kind is not enough: e.fault tells which rule of site names was broken.
        case Kind::NotASite:
            return filled(says::kNameFault, {site, faultWords(e.fault)});
        case Kind::BadRules:
            return filled(says::kBadRules, {site, rulesMessage(e.rules)});
    }
    return std::string(text(says::kNotJson));
}

// Leaves rules, site and used empty, so a caller must look at status before it reads any of them.
SiteRules failed(Status status, std::string message) {
    SiteRules result;
    result.status = status;
    result.error = std::move(message);
    return result;
}

// The user's list as read: its entries, none when it is missing and was not named, or why not.
std::variant<std::vector<SiteEntry>, SiteRules> userList(const std::string& path, bool named) {
    // The limit goes to the reader itself: 4 * 1024 * 1024 = 4194304 bytes, and a larger file
    // comes back as TooLarge rather than as contents.
    const platform::ReadResult read = platform::readFile(path, kLargestSiteList);
    switch (read.status) {
        case platform::ReadResult::Status::Missing:
            // A list the user named must exist. The default one may be missing, and then counts as
            // a list with no entries, which sends the lookup on to the catalogue.
            if (named)
                return failed(Status::BadInput, filled(says::kNoSuchList, {shown(path)}));
            return std::vector<SiteEntry>{};
        case platform::ReadResult::Status::TooLarge:
            return failed(
                Status::BadInput,
                filled(says::kTooLarge, {shown(path), std::to_string(kLargestSiteListMiB)}));
        // The default list is never a usage mistake: with `named` false the status is ReadFailed,
        // whatever its path turns out to be.
        case platform::ReadResult::Status::Failed:
            // A folder or a pipe named by the user is a usage mistake; a file that fails is not.
            return failed(
                named && !platform::isPlainFile(path) ? Status::BadInput : Status::ReadFailed,
                filled(says::kNotRead, {shown(path), read.error}));
        case platform::ReadResult::Status::Ok:
            break;
    }
    // Gives either all the entries or one error, so a single bad entry refuses the whole list.
    auto entries = generation::readSiteList(read.bytes);
    if (const auto* error = std::get_if<SiteListError>(&entries))
        return failed(Status::BadInput, filled(says::kAt, {shown(path), std::to_string(error->line),
                                                           problem(*error)}));
    return std::get<std::vector<SiteEntry>>(std::move(entries));
}

}  // namespace

// The typed name is checked before any file is read, then the user's list is searched, and the
// catalogue only when that list has no entry for the site. An entry of the user's thus wins over
// the catalogue's, while a list that is refused ends the run instead of falling back.
SiteRules siteRules(std::string_view typed, const std::optional<std::string>& namedList,
                    const std::string& listFile) {
    const auto named = generation::siteName(typed);
    if (const auto* fault = std::get_if<SiteNameFault>(&named))
        return failed(Status::BadInput,
                      filled(says::kNotASite, {quoted(typed), faultWords(*fault)}));
    const generation::SiteName& site = std::get<generation::SiteName>(named);
    // value_or returns a new string; binding it to a const reference keeps it alive to the end of
    // the function.
    const std::string& path = namedList.value_or(listFile);

    auto own = userList(path, namedList.has_value());
    if (auto* refused = std::get_if<SiteRules>(&own))
        return std::move(*refused);
    const auto& ownEntries = std::get<std::vector<SiteEntry>>(own);
    std::string from;
    // The entry found belongs to the list searched, so `own` must stay unchanged for as long as
    // `entry` is used.
    const SiteEntry* entry = generation::findSite(ownEntries, site);
    // Declared outside the branch below, since `entry` may point into it after that branch ends.
    std::vector<SiteEntry> catalogue;
    if (entry != nullptr) {
        from = filled(says::kFromList, {shown(path), std::to_string(entry->line)});
    } else {
        // Parsed only when the user's list has no answer, by the same reader and so under the same
        // format rules.
        auto carried = generation::readSiteList(generation::siteCatalogue());
        if (const auto* error = std::get_if<SiteListError>(&carried))
            return failed(Status::BadInput,
                          filled(says::kAt, {text(says::kCatalogue), std::to_string(error->line),
                                             problem(*error)}));
        // Moved to its lasting place before the search: a pointer into `carried` would dangle once
        // the branch is left.
        catalogue = std::get<std::vector<SiteEntry>>(std::move(carried));
        entry = generation::findSite(catalogue, site);
        from = std::string(text(says::kFromCatalogue));
    }
    // Neither list has the site. The message names the user's list even when that file is missing,
    // as it is the place to add an entry.
    if (entry == nullptr)
        return failed(Status::BadInput, filled(says::kUnknown, {siteWords(site), shown(path)}));

    SiteRules result;
    // Copied, because the lists that hold the entry are destroyed on return.
    result.rules = entry->rules;
    result.site = siteWords(site);
    result.used =
        filled(says::kUsed, {result.site, siteWords(entry->site), from, displayed(entry->rules)});
    return result;
}

// Needs a result whose status is Ok: a failed one has an empty site, and the message would name
// nothing.
std::string ofSite(const SiteRules& chosen, const std::string& message) {
    return filled(says::kRulesOfSite, {chosen.site, message});
}

}  // namespace orvik::cli
