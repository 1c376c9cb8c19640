#!/usr/bin/env bash
# A town game survives restarts: town/tour.play plays a new story game through the opening and every place
# and quits in the tavern; town/restart.play starts again on the same data folder, must come back to the
# tavern at the same hour, then walks into a dungeon and quits there; town/resume.play must come back on
# the same area of that dungeon. Run by CTest as runner.town_restart.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The runner prints a failed expectation and the screen on standard output.
run() {
  "$binary" --headless --data-dir "$data" --seed "$2" --script "$play/town/$1.play" 2>/dev/null || {
    echo "$1.play failed"; exit 1; }
}
first=$(run tour 1) || { echo "$first"; exit 1; }
[ "$(tail -1 <<<"$first")" = "Bar" ] || { echo "the tour did not end in the tavern"; echo "$first"; exit 1; }
second=$(run restart 2) || { echo "$second"; exit 1; }
third=$(run resume 3) || { echo "$third"; exit 1; }
before=$(grep '^where:' <<<"$second" | tail -1)
after=$(grep '^where:' <<<"$third" | tail -1)
case "$before" in
  "where: dungeon 1 floor 0 area "*) ;;
  *) echo "part two did not end inside the Mossy Cellar: $before"; echo "$second"; exit 1 ;;
esac
[ "$before" = "$after" ] || { echo "the restart moved the player: before \"$before\", after \"$after\""; exit 1; }
echo "town_restart: ok ($after)"
