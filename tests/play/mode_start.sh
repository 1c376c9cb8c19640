#!/usr/bin/env bash
# Runs mode_start.play on a fresh data folder and checks what `value` printed and what reached the file.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/mode_start.play" 2>/dev/null) || {
  echo "mode_start.play failed:"; echo "$out"; exit 1; }
expected=$'300\n30\n50\n1\nOpeningMist\nFalse\n-1\nTrue'
if [ "$out" != "$expected" ]; then
  echo "printed values differ"; echo "--- expected"; echo "$expected"; echo "--- got"; echo "$out"; exit 1
fi
file=$(cat "$data/PlayerPrefs.txt")
for entry in "Story.PlayerData.coinCount : 300 : System.Int32" "Story.PlayerData.currentTownPlace : OpeningMist : System.String" \
             "Story.PlayerData.playerLv.50 : 1 : System.Int32" "PlayerData.isShownFirstDungeonPopup : False : System.Boolean"; do
  case "$file" in
    *"$entry"*) ;;
    *) echo "the save file lacks: $entry"; exit 1 ;;
  esac
done
case "$file" in
  *Challenge.*) echo "the save file holds challenge keys"; exit 1 ;;
esac
echo "mode_start: ok"
