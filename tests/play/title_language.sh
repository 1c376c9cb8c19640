#!/usr/bin/env bash
# English chosen on the title is in the save file at once, survives a restart, and the screens after the
# title (the opening story, the how-to-play pages, the dungeon) are in English too.
set -u
binary=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
play() {  # play NAME SCRIPT_TEXT: one process over the shared data folder
  out=$(printf '%s\n' "$2" | "$binary" --headless --data-dir "$data" --seed 1 --script - 2>/dev/null) || {
    echo "$1 failed:"; echo "$out"; fail=1; }
}

play "choosing English" '
idle
expect [1] ButtonStory "ストーリー"
tap PanelTop/ButtonLanguage
idle
expect TextLanguage: "言語"
tap ButtonEnglish
expect TextLanguage: "Language"
tap PanelLanguage/ButtonBack
idle
expect [1] ButtonStory "Story"
expect TextSubtitle: "A tale of thirty days"'
grep -qF 'StringData.Language : 1 : System.Int32' "$data/PlayerPrefs.txt" ||
  { echo "the language is not in the save file"; fail=1; }

play "after a restart" '
idle
expect [1] ButtonStory "Story"
expect [2] ButtonChallenge "Challenge"
expect [3] ButtonOption "Options"
tap ButtonOption
idle
expect [2] ButtonTutorial "How to play"
tap ButtonTutorial
idle
expect TextSheetTitle: "Battle basics"
expect [3] ButtonNext "Next"
tap ButtonNext
expect TextSheetTitle: "Merging cards"
tap ButtonClose
idle
tap PanelOption/ButtonBack
idle
tap ButtonStory
idle
expect PanelStory "In the far north,\non the rim of ancient dungeons,\nthere is a small town."
tap PanelStory
idle
expect PanelStory "Its name is Morvantis:\na town of lamplight\nand adventurers'"'"' laughter."'
# The screens of play follow too: the dungeon with its notes, name line, buttons and the bottom bar.
play "the dungeon screen" '
idle
debug first-play
tap ButtonStory
idle
debug dungeon 1
idle
expect TextMessage: "A marker lets you remember a place."
tap ButtonOk
idle
tap ButtonOk
idle
expect TextDungeonName: "Mossy Cellar B1F"
expect TextMeter: "0 m from the stairs"
expect [1] Button1 "Go"
expect [2] Button3 "Back"
expect ButtonItem "Items"'
exit $fail
