#!/usr/bin/env bash
# The runner's exit codes: 1 with the screen for a failed expectation, 2 naming the line for a script error.
set -u
binary=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0

run() {  # run EXPECTED_CODE SCRIPT_TEXT -> output in $out
  local expected=$1 text=$2
  out=$(printf '%s\n' "$text" | "$binary" --headless --data-dir "$data" --script - 2>/dev/null)
  local code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "expected exit $expected, got $code for script:"; printf '%s\n' "$text"; echo "$out"
    fail=1
  fi
}
contains() {
  if ! grep -qF -- "$1" <<<"$out"; then echo "output lacks: $1"; echo "$out"; fail=1; fi
}

# load-scene: a tap on the next line reaches the new screen (its behaviours have started); an unknown
# name lists the scenes there are.
run 0 $'load-scene DialogTest\ntap ButtonAskYesNo\nexpect TextMessage: "Open the gate to the lower floor?"'
run 2 $'load-scene Nowhere'
contains "unknown scene Nowhere (the scenes: "
contains "DialogTest"
run 0 $'idle\n# a comment\n\nexpect ButtonStory\nexpect-not Nothing like this\nquit\nexpect never reached'
run 1 $'idle\nexpect Something absent'
contains "stdin:2: failed: expect Something absent"
contains '[1] ButtonStory "ストーリー"'
run 1 $'idle\nexpect-not ButtonStory'
contains "is on the screen"
run 2 $'idle\nscreen\njump around'
contains "stdin:3: script error: unknown command jump"
run 2 $'idle\ntap NoSuchButton'
contains "stdin:2: script error: tap: no object named NoSuchButton"
run 2 $'wait soon'
contains "stdin:1: script error"

# Counts the clock cannot step through are refused, not wrapped into a wait of nothing.
run 2 $'wait 1e12'
contains "stdin:1: script error: wait: at most 3600 seconds"
run 2 $'frames 99999999999'
contains "stdin:1: script error: frames: at most 216000"
if "$binary" --screenshot "$data/x.png" --after 1e12 >/dev/null 2>&1; [ $? -ne 2 ]; then
  echo "--after 1e12 was not refused"; fail=1
fi

exit $fail
