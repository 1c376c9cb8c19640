#!/usr/bin/env bash
# Text mode as a person types it: a number presses that button of the printed screen, a wrong number or
# command is answered and the screen printed again, quit ends with status 0.
set -u
binary=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(printf '1\n9\njump\nexpect TextMode\nquit\nnever read\n' | "$binary" --text --data-dir "$data" --seed 1 2>/dev/null)
code=$?
fail=0
[ "$code" -eq 0 ] || { echo "text mode exited $code"; fail=1; }
for want in 'Type the number of a [N] button' '[1] ButtonStory "Story"' '> ' 'TextMode: "Story"' 'no pressable button #9' 'unknown command jump'; do
  grep -qF -- "$want" <<<"$out" || { echo "text mode output lacks: $want"; fail=1; }
done
# The town screen is printed after each of the three answers that follow the first tap.
[ "$(grep -c 'TextMode: "Story"' <<<"$out")" -ge 3 ] || { echo "the screen was not printed after each answer"; fail=1; }
[ "$fail" -eq 0 ] || echo "$out"

# On a terminal the debug log stays off the screen and goes to the data folder's log file.
if command -v script >/dev/null; then
  printf '1\nquit\n' >"$data/input"
  screen=$(script -qec "'$binary' --text --data-dir '$data/tty' < '$data/input'" /dev/null </dev/null)
  grep -qF 'TextMode: "Story"' <<<"$screen" || { echo "no town screen on the terminal"; echo "$screen"; fail=1; }
  if grep -qE '^\[(info|error)\]' <<<"$screen"; then echo "log lines on the terminal"; echo "$screen"; fail=1; fi
  grep -qE '^\[(info|error)\]' "$data/tty/morvantis.log" 2>/dev/null || { echo "nothing in morvantis.log"; fail=1; }
fi
exit $fail
