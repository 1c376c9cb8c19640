#!/usr/bin/env bash
# Items in a seeded battle: items/battle_items.play fights two slimes with a fire flask, is refused the
# herb at full HP and gets away with a smoke ball. Its screen expectations must hold, both slimes must
# have lost the flask's damage, and the bag must keep only the herb. Run by CTest as runner.item_battle.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/items/battle_items.play" 2>/dev/null) || {
  echo "battle_items.play failed:"; echo "$out"; exit 1; }
expect_line() {  # expect_line LINE WHAT
  grep -qxF -- "$1" <<<"$out" || { echo "$2: no line \"$1\" in:"; echo "$out"; exit 1; }
}
expect_line "monster 0 2 苔スライム hp 23/70 turn 0/2" "the moss slime after the flask"
expect_line "monster 1 5 酒溜まりスライム hp 64/99 turn 0/2" "the wine slime after the flask"
expect_line "battle: none" "after the smoke ball"
expect_line "bag: 1 Herb" "the bag at the end"
echo "item_battle: ok"
