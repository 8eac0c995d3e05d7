#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer it must not see:
# each layer may include its own headers and those of the layers beneath it.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A may=(
    [model]="model"
    [ui]="ui model"
    [panels]="panels ui model"
    [flow]="flow panels ui model"
    [odds]="odds model"
    [odds_report]="odds_report odds model"
    [odds_cli]="odds_cli odds_report odds model"
    [advisor]="advisor odds flow panels ui model"
    [app]="app advisor flow panels ui model odds odds_report"
    [web]="web advisor flow panels ui model odds"
)

status=0
for dir in src/*/; do
    layer=$(basename "$dir")
    if [ -z "${may[$layer]+set}" ]; then
        echo "src/$layer: a folder with no place among the layers (add it to tools/check-layers.sh)" >&2
        status=1
        continue
    fi
    # Every quoted include that names a folder: "folder/header.h".
    while IFS=: read -r file line folder; do
        case " ${may[$layer]} " in
            *" $folder "*) ;;
            *)
                echo "$file:$line: the $layer layer includes $folder/, which it may not see" >&2
                status=1
                ;;
        esac
    done < <(grep -rnoE '^#include "[a-z_]+/' "$dir" | sed -E 's/:#include "([a-z_]+)\/$/:\1/')
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
