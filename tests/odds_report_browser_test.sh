#!/usr/bin/env bash
# Opens the HTML report, in English and in Chinese, in headless Chromium: it
# must load without console errors, its own script must have counted the
# charts, and a check run in the browser must find every chart titled and
# its axes named, and no label cut off by its chart or lying over another.
# Exits 77 (skipped) when Chromium is not installed.
set -euo pipefail
cli=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium not found: skipping"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Added to a copy of the page only: measures what the browser laid out.
cat >"$work/check.html" <<'CHECK'
<script>
const problems = [];
for (const svg of document.querySelectorAll("svg.chart")) {
    const frame = svg.getBoundingClientRect();
    const name = svg.getAttribute("aria-label");
    for (const kind of ["title", "axis"]) {
        for (const t of svg.querySelectorAll("text." + kind)) {
            if (t.textContent.trim() === "") problems.push("unlabelled " + kind + " in " + name);
        }
    }
    const texts = Array.from(svg.querySelectorAll("text")).map((t) => [t.textContent, t.getBoundingClientRect()]);
    for (const [text, r] of texts) {
        if (r.left < frame.left || r.right > frame.right || r.top < frame.top || r.bottom > frame.bottom)
            problems.push("cut: " + text + " in " + name);
    }
    for (let i = 0; i < texts.length; ++i) {
        for (let j = i + 1; j < texts.length; ++j) {
            const [a, p] = texts[i], [b, q] = texts[j];
            const w = Math.min(p.right, q.right) - Math.max(p.left, q.left);
            const h = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
            if (w > 1 && h > 1) problems.push("overlap: " + a + " / " + b + " in " + name);
        }
    }
}
document.body.dataset.layout = problems.length === 0 ? "ok" : problems.join("; ");
</script>
CHECK

flags=(--headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile" "--window-size=1440,900"
       --enable-logging=stderr --v=0)
for lang in en zh; do
    "$cli" report --lang "$lang" --html "$work/report.html" >/dev/null
    awk -v check="$work/check.html" '/<\/body>/ { while ((getline line < check) > 0) print line } { print }' \
        "$work/report.html" >"$work/checked.html"
    timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$work/checked.html" >"$work/dom.html" 2>"$work/log.txt"

    if grep -E 'CONSOLE|Uncaught|SyntaxError|TypeError|ReferenceError' "$work/log.txt"; then
        echo "$lang: the report logged errors in the browser"
        exit 1
    fi
    charts=$(grep -o 'data-charts="[0-9]*"' "$work/dom.html" | grep -o '[0-9]*' || true)
    if [ -z "$charts" ] || [ "$charts" -lt 10 ]; then
        echo "$lang: the report's script did not run or found too few charts: '${charts}'"
        exit 1
    fi
    layout=$(grep -o 'data-layout="[^"]*"' "$work/dom.html" || true)
    if [ "$layout" != 'data-layout="ok"' ]; then
        echo "$lang: the charts are not laid out cleanly: ${layout:-the check did not run}"
        exit 1
    fi
    expected=$([ "$lang" = zh ] && echo 'lang="zh-CN"' || echo 'lang="en"')
    if ! grep -q "<html $expected" "$work/dom.html"; then
        echo "$lang: the page does not say $expected"
        exit 1
    fi
    echo "$lang: report loaded with $charts charts, every label inside its chart and clear of the others"
done
