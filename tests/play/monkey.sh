#!/usr/bin/env bash
# A short fixed-seed monkey run from the title: no crash, no sanitizer report, no soft lock, and it gets
# past the title. The long runs are scripts/monkey INPUTS SEED.
set -u
binary=$1
# In memory where there is a tmpfs: the save store syncs every flush.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then data=$(mktemp -d -p /dev/shm); else data=$(mktemp -d); fi
trap 'rm -rf "$data"' EXIT
out=$("$binary" --monkey 1500 --seed 7 --data-dir "$data" 2>"$data/stderr")
code=$?
fail=0
[ "$code" -eq 0 ] || { echo "monkey exited $code"; echo "$out"; tail -20 "$data/stderr"; fail=1; }
grep -qE 'ERROR: |runtime error:' "$data/stderr" && { echo "sanitizer report"; tail -30 "$data/stderr"; fail=1; }
grep -qE '^  Title: ' <<<"$out" || { echo "the title was not visited"; echo "$out"; fail=1; }
[ "$(grep -cE '^  [A-Za-z]+: [0-9]+ screen' <<<"$out")" -ge 2 ] || { echo "the monkey never left the title"; echo "$out"; fail=1; }
grep -qF 'tap ' "$data/monkey.play" || { echo "no taps in the reproducer"; fail=1; }
exit $fail
