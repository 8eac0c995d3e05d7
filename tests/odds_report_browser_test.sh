#!/usr/bin/env bash
# Opens the HTML report in headless Chromium: it must load without console
# errors, and its script, run by the browser, must have counted the charts. Exits 77 (skipped)
# when Chromium is not installed.
set -euo pipefail
cli=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium not found: skipping"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" report --html "$work/report.html" >/dev/null

flags=(--headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile"
       --enable-logging=stderr --v=0)
timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$work/report.html" >"$work/dom.html" 2>"$work/log.txt"

if grep -E 'CONSOLE|Uncaught|SyntaxError|TypeError|ReferenceError' "$work/log.txt"; then
    echo "the report logged errors in the browser"
    exit 1
fi
charts=$(grep -o 'data-charts="[0-9]*"' "$work/dom.html" | grep -o '[0-9]*' || true)
if [ -z "$charts" ] || [ "$charts" -lt 10 ]; then
    echo "the report's script did not run or found too few charts: '${charts}'"
    exit 1
fi
echo "report loaded with $charts charts"
