#!/usr/bin/env bash
# A battle survives the game being closed in the monsters' turn: battle/quit_in_monster_turn.play quits
# while the slime is due; battle/resume_monster_turn.play starts the game again on the same data folder.
# The resumed battle has the same monster with the same HP and cards, the slime acts once (its turn count
# starts again), and a card played afterwards lands. Run by CTest as runner.battle_restart.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
first=$("$binary" --headless --data-dir "$data" --seed 1 --script "$play/battle/quit_in_monster_turn.play" 2>/dev/null) || {
  echo "quit_in_monster_turn.play failed:"; echo "$first"; exit 1; }
second=$("$binary" --headless --data-dir "$data" --seed 2 --script "$play/battle/resume_monster_turn.play" 2>/dev/null) || {
  echo "resume_monster_turn.play failed:"; echo "$second"; exit 1; }
# "monster 0 2 NAME hp 65/70 turn 2/2": the monster and its HP, without the turn count.
monsters() { grep '^monster ' | sed 's/ turn .*//'; }
cards() { grep '^card '; }
before=$(monsters <<<"$first")
resumed=$(monsters <<<"$second" | head -n "$(wc -l <<<"$before")")
[ -n "$before" ] || { echo "part one printed no monster"; echo "$first"; exit 1; }
if [ "$before" != "$resumed" ]; then
  echo "the resumed battle differs:"; echo "before:"; echo "$before"; echo "after:"; echo "$resumed"; exit 1
fi
if [ "$(cards <<<"$first")" != "$(cards <<<"$second" | head -n 5)" ]; then
  echo "the resumed cards differ"; echo "$first"; echo "$second"; exit 1
fi
case "$(grep '^monster 0 ' <<<"$second" | head -n 1)" in
  *" turn 0/"*) ;;
  *) echo "the slime, due when the game closed, did not act after the resume"; echo "$second"; exit 1 ;;
esac
hit=$(monsters <<<"$second" | sed -n 2p)
case "$hit" in
  "monster 0 2 "*) [ "$hit" != "$(sed -n 1p <<<"$before")" ] || { echo "the card after the resume missed: $hit"; exit 1; } ;;
  *) echo "no slime after the card: $hit"; echo "$second"; exit 1 ;;
esac
echo "battle_restart: ok ($hit)"
