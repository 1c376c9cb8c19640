#!/usr/bin/env bash
# The testers' commands of the equipment and the status: `debug status` prints the new game's numbers in
# the status window's forms, `debug give equip` puts a piece into the bag (and the save file).
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script=$'idle\ndebug first-play\ntap ButtonStory\nidle\ndebug status\ndebug give equip 210 1 cursed\ndebug give equip 5010 2 1\nvalue Story.EquipLoad.DataList'
out=$(printf '%s\n' "$script" | "$binary" --headless --data-dir "$data" --seed 1 --script - 2>/dev/null) || {
  echo "the script failed:"; echo "$out"; exit 1; }
expected='VIT 10 (3)
STR 10 (3)
DEX 8 (2)
INT 6 (2)
CHM 6 (2)
AGI 8 (2)
playerHp 100 / 100
playerGp 0
physicalAtk 10
physicalDef 15
magicalAtk 6
magicalDef 9
evasionPt 0.7
physicalCardRatioLv1 54%
physicalCardRatioLv2 6%
physicalCardRatioLv3 0%
magicalCardRatioLv1 36%
magicalCardRatioLv2 4%
magicalCardRatioLv3 0%
totalWeight 7.3 / 20
equipTotals 0 7 0 3
attributePower 1.0
gave 呪われた琥珀の護符+1 (210:1:0:2), bag 1/10
gave 名工の竜骨の大剣★+2 (5010:2:0:1), bag 2/10
210:1:0:2,5010:2:0:1'
if [ "$out" != "$expected" ]; then
  echo "printed lines differ"; diff <(echo "$expected") <(echo "$out"); exit 1
fi
for bad in "debug give equip 99999" "debug give equip 210 x" "debug give equip 210 0 shiny" "debug give equip"; do
  printf 'idle\ndebug first-play\ntap ButtonStory\nidle\n%s\n' "$bad" | "$binary" --headless --data-dir "$data" --seed 1 --script - >/dev/null 2>&1
  [ $? -eq 2 ] || { echo "not a script error: $bad"; exit 1; }
done
echo "status_debug: ok"
