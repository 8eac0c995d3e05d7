#!/usr/bin/env bash
# Holds the code to src/layers.txt. Fails when a file under src/ includes a
# header of a layer it must not see (each layer may include its own headers
# and those of the layers beneath it), when a folder under src/ has no line
# in src/layers.txt or no row in the README's table of folders, or when a
# line of src/layers.txt names a missing folder or a layer not listed above it.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
fail() {
    echo "$*" >&2
    status=1
}

# What each layer may see: itself, and all that the layers beneath it may see.
declare -A may=()
while read -r layer beneath; do
    [ -d "src/$layer" ] || fail "src/layers.txt: src/$layer/ is no folder"
    [ -z "${may[$layer]+set}" ] || fail "src/layers.txt: $layer has two lines"
    may[$layer]=$layer
    for below in $beneath; do
        if [ -z "${may[$below]+set}" ]; then
            fail "src/layers.txt: $layer lies on $below, which has no line above it"
        else
            may[$layer]+=" ${may[$below]}"
        fi
    done
done < <(grep -E '^[a-z]' src/layers.txt)

# The rows of the table under "## What is inside".
folders=$(awk '/^## / { inside = ($0 == "## What is inside") } inside && /^\|/' README.md)

for dir in src/*/; do
    layer=$(basename "$dir")
    grep -qF "\`src/$layer/\`" <<<"$folders" ||
        fail "README.md: the table under \"What is inside\" has no row for src/$layer/"
    if [ -z "${may[$layer]+set}" ]; then
        fail "src/$layer: a folder with no place among the layers (add it to src/layers.txt)"
        continue
    fi
    # Every quoted include that names a folder: "folder/header.h".
    while IFS=: read -r file line folder; do
        case " ${may[$layer]} " in
            *" $folder "*) ;;
            *) fail "$file:$line: the $layer layer includes $folder/, which it may not see" ;;
        esac
    done < <(grep -rnoE '^#include "[a-z0-9_]+/' "$dir" | sed -E 's/:#include "([a-z0-9_]+)\/$/:\1/')
done
[ $status -eq 0 ] && echo "layers: every include points down; src/layers.txt and the README name every folder"
exit $status
