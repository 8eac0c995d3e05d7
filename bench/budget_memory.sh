#!/usr/bin/env bash
# The peak memory of the budget odds at the ends of every setting a player
# can reach: each family from a fresh and a nearly finished piece, goals +10
# and +15 with every hole, the least and the largest budget, the built-in
# prices, every price at its least (1 coin) and at its largest (1 亿), and
# the 万年玄石 or the boost item alone at an end. One furnace-odds budget a
# line, then the largest peak. Run from a build folder's furnace-odds:
#   bench/budget_memory.sh [path/to/furnace-odds]   (default build/ci's)
set -euo pipefail
cd "$(dirname "$0")/.."
odds=${1:-build/ci/src/odds_cli/furnace-odds}
all() { local p="" n; for n in stone boost tier1 tier2 tier3 tier4 tier5 tier6 tier7; do p+="${p:+,}$n=$1"; done; echo "$p"; }
prices=("" "$(all 1)" "$(all 100000000)" "stone=1" "stone=7" "stone=100000000" "boost=1" "boost=100000000")
peak=0
measured=$(mktemp)
trap 'rm -f "$measured"' EXIT
for family in seven helmet shoe; do
    for state in "--level 0 --holes 0" "--level 14 --holes 4"; do
        for goal in 10 15; do
            for budget in 10000 10000000000; do
                for p in "${prices[@]}"; do
                    args=(${p:+--prices "$p"} budget --family "$family" $state --goal-level "$goal" --budget "$budget")
                    /usr/bin/time -o "$measured" -f '%M %e' "$odds" "${args[@]}" >/dev/null 2>&1 || true
                    out=$(tail -n 1 "$measured")
                    kb=${out%% *}
                    echo "${kb} KB ${out##* } s: furnace-odds ${args[*]}"
                    if ((kb > peak)); then peak=$kb; fi
                done
            done
        done
    done
done
echo "largest peak: $((peak / 1024)) MB"
