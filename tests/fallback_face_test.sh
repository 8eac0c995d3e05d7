#!/usr/bin/env bash
# Starts the simulator on a machine whose only Chinese face is Droid Sans
# Fallback (beside DejaVu): it must take that face for both of the game's and
# paint its first frame, not refuse to start. Exits 77 (skipped) when the
# face is not installed (Debian's fonts-droid-fallback).
set -euo pipefail
probe=$1
droid=/usr/share/fonts/truetype/droid
dejavu=/usr/share/fonts/truetype/dejavu
if [ ! -d "$droid" ] || [ ! -d "$dejavu" ]; then
    echo "fonts-droid-fallback or DejaVu not installed: skipping"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$droid</dir>
  <dir>$dejavu</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
CONF

# A home of its own: the settings the program keeps stay out of the tester's.
status=0
env HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" \
    FONTCONFIG_FILE="$work/fonts.conf" QT_QPA_PLATFORM=offscreen \
    timeout 120 "$probe" >"$work/out.txt" 2>"$work/err.txt" || status=$?
cat "$work/err.txt"
if [ "$status" -ne 0 ]; then
    echo "the simulator did not start with Droid Sans Fallback as its only Chinese face (status $status)"
    exit 1
fi
# Started on the restricted faces indeed: each of the game's faces gave way to it.
for face in "AR PL UMing CN" "AR PL KaitiM GB"; do
    if ! grep -q "the font $face is not installed; using Droid Sans Fallback instead" "$work/err.txt"; then
        echo "no word of $face giving way to Droid Sans Fallback"
        exit 1
    fi
done
echo "started and painted its first frame in Droid Sans Fallback"
