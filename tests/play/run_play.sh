#!/usr/bin/env bash
# Runs one play script headless on a fresh data folder: run_play.sh BINARY SCRIPT [EXTRA ARGS]
set -u
binary=$1; script=$2; shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$binary" --headless --data-dir "$data" --seed 1 --script "$script" "$@"
