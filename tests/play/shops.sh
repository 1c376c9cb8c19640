#!/usr/bin/env bash
# Shopping survives a restart: shops/buy.play buys a sword and a jerkin, wears them, sells the worn jerkin
# and stores the grey mantle at the inn; shops/restart.play starts again on the same data folder, finds all
# of it as it was and takes the mantle back out of storage. Run by CTest as runner.shops.
set -u
binary=$1; play=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  "$binary" --headless --data-dir "$data" --seed "$2" --script "$play/shops/$1.play" 2>/dev/null || {
    echo "$1.play failed"; exit 1; }
}
first=$(run buy 1) || { echo "$first"; exit 1; }
[ "$(tail -2 <<<"$first" | head -1)" = "14020:0:0:0" ] || { echo "the mantle was not stored"; echo "$first"; exit 1; }
second=$(run restart 2) || { echo "$second"; exit 1; }
[ "$(tail -2 <<<"$second" | head -1)" = "" ] || { echo "the storage is not empty after taking out"; echo "$second"; exit 1; }
[ "$(tail -1 <<<"$second")" = "14020:0:0:0" ] || { echo "the mantle is not in the bag"; echo "$second"; exit 1; }
echo "shops: ok"
