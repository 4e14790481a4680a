#!/bin/sh
# Writes the package's copyright file in Debian's machine-readable format:
# our own paragraphs, then one paragraph for each font that FONTS.txt lists,
# taken from the "Files: *" paragraph of the font's Debian copyright file
# (its LICENSE-*.txt), then the licence paragraphs those name but do not
# spell out. So the file follows the fonts shipped, whichever they are.
#   debian_copyright.sh OURS FONTS_TXT OUT
set -eu
ours=$1 fonts=$2 out=$3
dir=$(dirname "$fonts")
tab=$(printf '\t')
named=""
rm -f "$out.rows" "$out.licences"
trap 'rm -f "$out.rows" "$out.licences" "$out.tmp"' EXIT

fail() { echo "debian_copyright.sh: $*" >&2; exit 1; }

# A paragraph of a copyright file, by its first line.
paragraph() { awk -v RS= -v first="$2" 'index($0, first "\n") == 1 || $0 == first { print; exit }' "$1"; }

# FONTS.txt's columns are set apart by two or more spaces.
awk -F "  +" '{ sub(/\r$/, "") } $1 ~ /\.(ttf|otf)$/ { print $1 "\t" $2 "\t" $NF }' "$fonts" > "$out.rows"
: > "$out.licences"
{
  cat "$ours"
  while IFS="$tab" read -r file family licence; do
    case "$licence" in LICENSE-*.txt) ;; *) fail "$fonts names no licence file for $file";; esac
    [ -f "$dir/$licence" ] || fail "$dir/$licence is missing"
    text=$(paragraph "$dir/$licence" "Files: *")
    [ -n "$text" ] || fail "$dir/$licence has no \"Files: *\" paragraph"
    # Patterns are set apart by spaces: "?" matches a space in a file name.
    printf '\nFiles: data/Files/Common/%s\n' "$(printf '%s' "$file" | tr ' ' '?')"
    printf '%s\n' "$text" | sed 1d
    printf 'Comment: %s.\n Debian'"'"'s copyright file for it is %s beside this file.\n' \
      "$family" "$licence"
    # A licence named without its text has a paragraph of its own, once.
    name=$(printf '%s\n' "$text" | sed -n 's/^License: *//p' | head -n 1)
    [ "$(printf '%s\n' "$text" | sed -n '/^License:/,$p' | wc -l)" -eq 1 ] || continue
    case " $named " in *" $name "*) continue;; esac
    named="$named $name"
    standalone=$(paragraph "$dir/$licence" "License: $name")
    [ -n "$standalone" ] || fail "$dir/$licence names $name without its text"
    printf '\n%s\n' "$standalone" >> "$out.licences"
  done < "$out.rows"
  cat "$out.licences"
} > "$out.tmp"
mv "$out.tmp" "$out"
