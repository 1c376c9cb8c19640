#!/usr/bin/env bash
# A dungeon walk survives a restart: dungeon/walk_down.play walks to the stairs of floor 1, goes down and
# quits; dungeon/resume.play starts the game again on the same data folder and must stand on the same area
# of floor 2. Run by CTest as runner.dungeon_restart.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
first=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/dungeon/walk_down.play" 2>/dev/null) || {
  echo "walk_down.play failed:"; echo "$first"; exit 1; }
second=$("$binary" --headless --data-dir "$data" --seed 2 --script "$play/dungeon/resume.play" 2>/dev/null) || {
  echo "resume.play failed:"; echo "$second"; exit 1; }
before=$(grep '^where:' <<<"$first" | tail -1)
after=$(grep '^where:' <<<"$second" | tail -1)
case "$before" in
  "where: dungeon 1 floor 1 area "*" Start "*) ;;
  *) echo "part one did not end on the start of floor 2: $before"; echo "$first"; exit 1 ;;
esac
if [ "$before" != "$after" ]; then
  echo "the restart moved the player: before \"$before\", after \"$after\""; exit 1
fi
grep -qx 'True' <<<"$first" || { echo "IsInDungeon was not saved as True"; echo "$first"; exit 1; }
echo "dungeon_restart: ok ($after)"
