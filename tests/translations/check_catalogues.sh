#!/usr/bin/env bash
# The catalogues as gettext's own tools see them:
#   - msgfmt --check passes and counts every message translated (none fuzzy, none untranslated);
#   - msgcmp finds every message of the template in each catalogue;
#   - the template holds exactly the texts the sources mark (run the parvox_pot target after changing them);
#   - the font check passes on every translation and names a letter the font lacks.
#
#   check_catalogues.sh SOURCE_DIR GLYPH_CHECK FONT
set -u
source_dir=$1
glyph_check=$2
font=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/parvox-po.XXXXXX")
trap 'rm -rf "$work"' EXIT

mapfile -t languages < <(grep -E '^[a-z]' "$source_dir/po/LINGUAS")
[ "${#languages[@]}" -gt 0 ] || fail "po/LINGUAS names no language"
for language in "${languages[@]}"; do
  po="$source_dir/po/$language.po"
  counts=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$language: msgfmt --check: $counts"
  echo "$language: $counts"
  [[ "$counts" =~ ^[0-9]+\ translated\ messages?\.$ ]] || fail "$language: not every message is translated: $counts"
  missing=$(LC_ALL=C msgcmp "$po" "$source_dir/po/parvox.pot" 2>&1) || fail "$language: msgcmp: $missing"
done

# The template as the sources would make it now, compared without line numbers and dates.
(cd "$source_dir" && xgettext --language=C++ --from-code=UTF-8 --keyword=tr --keyword=N_ \
  --add-comments=TRANSLATORS: -o "$work/now.pot" \
  $(find game gameplay -name '*.cpp' -o -name '*.h' | sort; ls transitions/*.cpp | sort)) || fail "xgettext failed"
msgids() { msgcat --no-location --no-wrap --sort-output "$1" | grep -E '^msgid ' | sort; }
if ! diff <(msgids "$source_dir/po/parvox.pot") <(msgids "$work/now.pot") > "$work/diff.txt"; then
  fail "po/parvox.pot is out of date with the sources (build the parvox_pot target):"
  cat "$work/diff.txt"
fi

# The font check: clean on the real translations, and it names a letter the font does not have.
"$glyph_check" "$font" "$source_dir"/po/*.po "$source_dir"/tools/text/*/*.txt || fail "the font lacks letters"
printf 'msgid "Lives"\nmsgstr "\xe4\xb8\xad\xe6\x96\x87"\n' > "$work/strange.po"
if said=$("$glyph_check" "$font" "$work/strange.po" 2>&1); then
  fail "the font check passed a letter the font lacks"
fi
echo "$said" | grep -q "U+4E2D" || fail "the font check did not name the missing letter: $said"
printf 'a line that is not \xff UTF-8\n' > "$work/broken.txt"
"$glyph_check" "$font" "$work/broken.txt" > /dev/null 2>&1 && fail "the font check passed a file that is not UTF-8"

[ "$status" -eq 0 ] && echo "All catalogue checks passed"
exit "$status"
