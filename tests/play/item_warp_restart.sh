#!/usr/bin/env bash
# The homing stone survives a restart: items/warp_home.play uses it in the Mossy Cellar and quits in town;
# items/warp_resume.play starts the game again on the same data folder and must be in town with the stone
# gone. Run by CTest as runner.item_warp_restart.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
first=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/items/warp_home.play" 2>/dev/null) || {
  echo "warp_home.play failed:"; echo "$first"; exit 1; }
second=$("$binary" --headless --data-dir "$data" --seed 2 --script "$play/items/warp_resume.play" 2>/dev/null) || {
  echo "warp_resume.play failed:"; echo "$second"; exit 1; }
expect_line() {  # expect_line OUTPUT LINE WHAT
  grep -qxF -- "$2" <<<"$1" || { echo "$3: no line \"$2\" in:"; echo "$1"; exit 1; }
}
expect_line "$first" "bag: 16 Homing Stone, 1 Herb" "before the warp"
expect_line "$first" "where: not in a dungeon" "after the warp"
expect_line "$first" "bag: 1 Herb" "after the warp"
expect_line "$first" "False" "IsInDungeon after the warp"
# The clock is printed on the line after each "materials:" line of the bag listing.
clock=$(awk 'after { print; after = 0 } /^materials:/ { after = 1 }' <<<"$first")
before=$(head -1 <<<"$clock"); after=$(tail -1 <<<"$clock")
[ "$((after - before))" = 43200 ] || { echo "the warp did not cost twelve hours: $before -> $after"; exit 1; }
expect_line "$second" "where: not in a dungeon" "after the restart"
expect_line "$second" "bag: 1 Herb" "after the restart"
expect_line "$second" "1" "the saved bag after the restart"
echo "item_warp_restart: ok"
