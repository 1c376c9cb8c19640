#!/usr/bin/env bash
# An offscreen screenshot run plays its script like the runner: a tap on the title's links is logged,
# and nothing is opened on the desktop. A stand-in xdg-open first on PATH notes any call.
set -u
binary=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/bin" "$dir/data"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$dir" > "$dir/bin/xdg-open"
chmod +x "$dir/bin/xdg-open"
printf '%s\n' idle 'tap ButtonOption' idle 'tap ButtonPrivacyPolicy' 'tap ButtonMail' 'tap ButtonSocial' idle \
  > "$dir/links.play"
log=$(PATH="$dir/bin:$PATH" "$binary" --data-dir "$dir/data" --screenshot "$dir/shot.png" --script "$dir/links.play" 2>&1)
code=$?
sleep 0.2  # an opener started in the background has had time to write
fail=0
if [ "$code" -ne 0 ]; then echo "the screenshot run failed ($code):"; echo "$log"; fail=1; fi
if [ -e "$dir/opened" ]; then echo "a screenshot run opened on the desktop:"; cat "$dir/opened"; fail=1; fi
if [ "$(grep -c 'OpenUrl (headless): ' <<<"$log")" -ne 3 ]; then echo "the three links were not logged:"; echo "$log"; fail=1; fi
exit $fail
