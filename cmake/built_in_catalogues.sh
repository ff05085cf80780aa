#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source that holds the catalogues PO... (translations/<language>.po) as
# tables, and base::builtInCatalogues() over them (base/catalogue.h):
#   built_in_catalogues.sh OUTPUT translations/en.po translations/ru.po
# gettext's own tools read the catalogues: msgfmt checks each, msgattrib keeps its finished
# entries, msgexec hands over each text and its translation. A catalogue's plural rule is a C
# expression of n, which gettext checks and the compiler then compiles as it stands.
set -euo pipefail
export LC_ALL=C.UTF-8
output="$1"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One entry of a table, or one form of an entry with forms; the header, msgid "", is not one.
# The texts go in as raw literals, which take every byte but their own closing.
entry='
  [ -n "$MSGEXEC_MSGID" ] || exit 0
  translation="$(cat; printf x)"
  translation="${translation%x}"
  case "$MSGEXEC_MSGID$translation" in
    *")orvik\""*) echo "a text holds )orvik\" and cannot be a raw literal" >&2; exit 1 ;;
  esac
  printf "    {R\"orvik(%s)orvik\", %s, R\"orvik(%s)orvik\"},\n" \
    "$MSGEXEC_MSGID" "${MSGEXEC_PLURAL_FORM:--1}" "$translation"'
header='[ -n "$MSGEXEC_MSGID" ] || cat'

unset MSGEXEC_PLURAL_FORM
{
  printf '// Made by cmake/built_in_catalogues.sh from translations/*.po.\n'
  printf '#include "base/catalogue.h"\n\nnamespace orvik::base {\nnamespace {\n'
  catalogues=""
  for po in "$@"; do
    language="$(basename "$po" .po)"
    name="$(printf '%s' "$language" | tr -c 'A-Za-z0-9\n' _)"
    msgfmt --check -o /dev/null "$po"
    msgattrib --translated --no-fuzzy --no-obsolete -o "$scratch/finished.po" "$po"
    # gettext's rule where the header names none.
    rule="$(msgexec -i "$scratch/finished.po" sh -c "$header" |
      sed -n 's/^Plural-Forms:.*plural=\([^;]*\);.*/\1/p')"
    printf '\n// %s\n' "$language"
    printf 'std::uint64_t formIn_%s([[maybe_unused]] std::uint64_t n) {\n' "$name"
    printf '    return static_cast<std::uint64_t>(%s);\n}\n' "${rule:-n != 1}"
    msgexec -i "$scratch/finished.po" sh -c "$entry" >"$scratch/entries"
    if [ -s "$scratch/entries" ]; then
      printf 'const Translation kIn_%s[] = {\n' "$name"
      cat "$scratch/entries"
      printf '};\n'
    else
      printf 'const std::span<const Translation> kIn_%s;\n' "$name"
    fi
    catalogues+="        {\"$language\", kIn_$name, formIn_$name},"$'\n'
  done
  printf '\n}  // namespace\n\nstd::span<const BuiltInCatalogue> builtInCatalogues() {\n'
  printf '    static const BuiltInCatalogue all[] = {\n%s    };\n    return all;\n}\n' "$catalogues"
  printf '\n}  // namespace orvik::base\n'
} >"$scratch/catalogues.cpp"
mv "$scratch/catalogues.cpp" "$output"
