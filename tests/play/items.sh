#!/usr/bin/env bash
# Items survive a restart: items/town.play buys two herbs and a smoke ball at the general merchant, sells
# the smoke ball back and uses a herb from the item window in a battle; items/restart.play starts again on
# the same data folder and finds the one herb and the gold as they were. Run by CTest as runner.items.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  "$binary" --headless --data-dir "$data" --seed "$2" --script "$play/items/$1.play" 2>/dev/null || {
    echo "$1.play failed"; exit 1; }
}
first=$(run town 1) || { echo "$first"; exit 1; }
[ "$(tail -2 <<<"$first" | tr '\n' ' ')" = "1 236 " ] || { echo "the bag or the gold is not as bought"; echo "$first"; exit 1; }
second=$(run restart 2) || { echo "$second"; exit 1; }
[ "$(tail -2 <<<"$second" | tr '\n' ' ')" = "1 236 " ] || { echo "the restart lost the bag or the gold"; echo "$second"; exit 1; }
echo "items: ok"
