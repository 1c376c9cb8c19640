#!/usr/bin/env bash
# Corridor events in a seeded dungeon: events/corridor_events.play pays the priest, springs a shining
# floor's trap, passes a merchant and disarms a trapped chest with a card. Its screen expectations must
# hold; afterwards the purse is 50 gold lighter, the trap took 30 HP, the item bag is still empty and the
# equipment bag holds the chest's one piece, written to the save file. Run by CTest as runner.events_walk.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/events/corridor_events.play" 2>/dev/null) || {
  echo "corridor_events.play failed:"; echo "$out"; exit 1; }
expect_line() {  # expect_line LINE WHAT
  grep -qxF -- "$1" <<<"$out" || { echo "$2: no line \"$1\" in:"; echo "$out"; exit 1; }
}
expect_line "_gold = 300" "the purse on the way in"
expect_line "_gold = 250" "the purse after the priest"
expect_line "bag: empty" "the item bag at the end"
expect_line "player hp 70/100 status none" "the HP after the floor's trap"
# The saved equipment bag: one piece "ID\:PLUS\:UNIDENTIFIED\:STATUS", nothing else.
saved=$(grep -a -o 'Story\.EquipLoad\.DataList : [^ ]*' "$data/PlayerPrefs.txt" | sed 's/.* : //')
if ! grep -qE '^[0-9]+\\:0\\:[01]\\:[0-3]$' <<<"$saved"; then
  echo "the equipment bag should hold the chest's one piece; saved: \"$saved\""; exit 1
fi
echo "events_walk: ok"
