#!/usr/bin/env bash
# Text mode as a person types it: a number presses that button of the printed screen, a wrong number or
# command is answered and the screen printed again, quit ends with status 0.
set -u
binary=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(printf 'debug first-play\n1\n9\njump\nexpect TextClockDay\nquit\nnever read\n' | "$binary" --text --data-dir "$data" --seed 1 2>/dev/null)
code=$?
fail=0
[ "$code" -eq 0 ] || { echo "text mode exited $code"; fail=1; }
for want in 'Type the number of a [N] button' '[1] ButtonStory "ストーリー"' '> ' 'TextClockDay: "1日目"' 'no pressable button #9' 'unknown command jump'; do
  grep -qF -- "$want" <<<"$out" || { echo "text mode output lacks: $want"; fail=1; }
done
# The town screen is printed after each of the three answers that follow the first tap.
[ "$(grep -c 'TextClockDay: "1日目"' <<<"$out")" -ge 3 ] || { echo "the screen was not printed after each answer"; fail=1; }
[ "$fail" -eq 0 ] || echo "$out"

# Piped input is echoed after its prompt; "screen" prints the screen once (the redraw is the screen); a
# text of several lines shows them as lines, not as an escaped "\n".
out=$(printf 'screen\nload-scene EndingScene\nquit\n' | "$binary" --text --data-dir "$data/pipe" --seed 1 2>/dev/null)
grep -qxF '> screen' <<<"$out" || { echo "piped command not echoed"; echo "$out"; fail=1; }
[ "$(grep -c 'ButtonStory "ストーリー"' <<<"$out")" -eq 2 ] || { echo "the screen was printed more than once for screen"; echo "$out"; fail=1; }
grep -qF '\n' <<<"$out" && { echo "a line break shown as \\n"; echo "$out"; fail=1; }
grep -qxF '            三十日の物語は幕を閉じた。"' <<<"$out" || { echo "the second line of a text is not under its first"; echo "$out"; fail=1; }

# A battle as a person types it: the screen names the cards and the monsters with their HP, and a card is
# played with the documented drag.
out=$(printf 'debug first-play\n1\ndebug dungeon 1\n1\n1\ndebug battle 2\ndrag card0 to ImageMonster0\nquit\n' |
      "$binary" --text --data-dir "$data/battle" --seed 1 2>/dev/null)
for want in 'drag A to B' 'card0 <Images/Card/Card_Physical1> "斬撃 Lv1"' 'ImageMonster0 <Images/Monster/Mon_Slime_Moss> "苔スライム HP 70/70"' \
            'TextBattleMessage: "苔スライムに斬りかかった！　5のダメージ！"' '"苔スライム HP 65/70"'; do
  grep -qF -- "$want" <<<"$out" || { echo "text-mode battle lacks: $want"; echo "$out" | tail -40; fail=1; }
done

# Flags that cannot go together, and files that cannot be read, are refused before anything opens.
for args in "--text --headless --script $2/title.play" "--text --script $2/title.play" "--assets /nonexistent --text" \
            "--headless --script /nonexistent.play" "--font /nonexistent.ttf --text"; do
  # shellcheck disable=SC2086
  msg=$("$binary" $args --data-dir "$data/refused" </dev/null 2>&1 >/dev/null); code=$?
  [ "$code" -eq 2 ] || { echo "morvantis $args exited $code, not 2"; fail=1; }
  [ "$(wc -l <<<"$msg")" -eq 1 ] && grep -q '^morvantis: ' <<<"$msg" || { echo "morvantis $args: not one clear line: $msg"; fail=1; }
done
grep -q nonexistent <<<"$("$binary" --assets /nonexistent --text 2>&1 </dev/null)" || { echo "the missing asset folder is not named"; fail=1; }

# With no display the window never runs unseen: the game says so and plays in the terminal.
out=$(printf 'quit\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" --data-dir "$data/nodisplay" 2>&1)
code=$?
if ! grep -q 'this build has no window' <<<"$out"; then
  [ "$code" -eq 0 ] || { echo "no display: exited $code"; fail=1; }
  grep -qF 'no display could be opened: playing in the terminal' <<<"$out" || { echo "no display: not said"; echo "$out"; fail=1; }
  grep -qF '[1] ButtonStory "ストーリー"' <<<"$out" || { echo "no display: no text screen"; echo "$out"; fail=1; }
fi

# On a terminal the debug log stays off the screen and goes to the data folder's log file.
if command -v script >/dev/null; then
  printf 'debug first-play\n1\nquit\n' >"$data/input"
  screen=$(script -qec "'$binary' --text --data-dir '$data/tty' < '$data/input'" /dev/null </dev/null)
  grep -qF 'TextClockDay: "1日目"' <<<"$screen" || { echo "no town screen on the terminal"; echo "$screen"; fail=1; }
  if grep -qE '^\[(info|error)\]' <<<"$screen"; then echo "log lines on the terminal"; echo "$screen"; fail=1; fi
  grep -qE '^\[(info|error)\]' "$data/tty/morvantis.log" 2>/dev/null || { echo "nothing in morvantis.log"; fail=1; }
fi
exit $fail
