#!/usr/bin/env bash
# The message catalogues of furnace-odds against its source.
#   po/catalogue.sh check    fails when a text of the source has no translation
#                            (or only a fuzzy one) in a catalogue, or when a
#                            catalogue holds a text the source no longer has
#   po/catalogue.sh update   merges new and changed texts into every catalogue,
#                            for a translator to fill in
set -euo pipefail
po=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$po")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tr("text"), tr("context", "text") and N_("text") mark the texts.
(cd "$root" && xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr:1,1t \
    --keyword=tr:1c,2,2t --keyword=N_ --add-comments=TRANSLATORS: --package-name=furnace-odds \
    --sort-by-file --add-location=file --output="$work/furnace-odds.pot" \
    src/odds_report/*.cpp src/odds_report/*.h src/odds_cli/*.cpp src/odds_cli/*.h)

status=0
for catalogue in "$po"/*.po; do
    case ${1:-} in
    check)
        msgcmp "$catalogue" "$work/furnace-odds.pot" || status=1
        msgcmp --use-untranslated "$work/furnace-odds.pot" "$catalogue" || status=1
        ;;
    update)
        msgmerge --quiet --update --backup=none --no-wrap "$catalogue" "$work/furnace-odds.pot"
        ;;
    *)
        echo "usage: $0 check|update" >&2
        exit 2
        ;;
    esac
done
if [ "$1" = check ]; then
    if [ "$status" -eq 0 ]; then
        echo "every text of the source has its translation"
    else
        echo "the catalogues and the source differ: run po/catalogue.sh update, then translate what it marks" >&2
    fi
fi
exit "$status"
