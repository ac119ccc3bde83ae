#!/bin/sh
# Writes a program's man page: the template's text with its @OPTIONS@ line replaced by what
# the program's own --help lists (so the page never drifts from the program): its positional
# arguments and options, then, for a program with subcommands, a COMMANDS section with each
# subcommand's description, arguments and options from `PROGRAM SUBCOMMAND --help`.
# @VERSION@ becomes the project's version.
# Usage: ManPage.sh PROGRAM TEMPLATE OUTPUT VERSION
set -eu
program=$1
template=$2
output=$3
version=$4

# The roff entries of the Positionals: and Options: sections of a --help text on standard
# input. An entry starts two spaces in; its description starts at the help's column 30 (its
# formatter's column width), or on the lines below when the entry's name reaches that far.
entries() {
  awk '
    function esc(text) {
      gsub(/\\/, "\\e", text)
      gsub(/-/, "\\-", text)
      if (text ~ /^[.'"'"']/) text = "\\&" text
      return text
    }
    function trim(text) { sub(/^ +/, "", text); sub(/ +$/, "", text); return text }
    /^(Positionals|Options):$/ { listing = 1; next }
    /^[^ ]/ || /^$/ { listing = 0; next }
    !listing { next }
    /^  [^ ]/ {
      head = trim(substr($0, 3))
      description = ""
      if (length($0) > 30 && substr($0, 30, 1) == " ") {
        head = trim(substr($0, 3, 27))
        description = trim(substr($0, 31))
      }
      space = index(head, " ")
      names = space > 0 ? substr(head, 1, space - 1) : head
      rest = space > 0 ? " " esc(substr(head, space + 1)) : ""
      print ".TP"
      print "\\fB" esc(names) "\\fR" rest
      if (description != "") print esc(description)
      next
    }
    { print esc(trim($0)) }
  '
}

# The names listed in the Subcommands: section of a --help text on standard input.
subcommands() {
  awk '/^Subcommands:$/ { listing = 1; next } /^[^ ]/ || /^$/ { listing = 0 } listing && /^  [^ ]/ { print $1 }'
}

generated=$(mktemp)
trap 'rm -f "$generated"' EXIT
help=$("$program" --help)
printf '%s\n' "$help" | entries >"$generated"
names=$(printf '%s\n' "$help" | subcommands)
if [ -n "$names" ]; then
  echo ".SH COMMANDS" >>"$generated"
  for name in $names; do
    sub=$("$program" "$name" --help)
    echo ".SS $name" >>"$generated"
    # The first line of a subcommand's help is its description.
    printf '%s\n' "$sub" | head -n 1 | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/" >>"$generated"
    printf '%s\n' "$sub" | entries >>"$generated"
  done
fi

awk -v generated="$generated" -v version="$version" '
  /^@OPTIONS@$/ { while ((getline line < generated) > 0) print line; next }
  { gsub(/@VERSION@/, version); print }
' "$template" >"$output.tmp"
mv "$output.tmp" "$output"
