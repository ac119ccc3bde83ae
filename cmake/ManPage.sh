#!/bin/sh
# Writes a program's man page: the template's text, with its @OPTIONS@ line replaced by the
# options the program's own --help lists (so the page never drifts from the program) and
# @VERSION@ by the project's version.
# Usage: ManPage.sh PROGRAM TEMPLATE OUTPUT VERSION
set -eu
program=$1
template=$2
output=$3
version=$4

options=$(mktemp)
trap 'rm -f "$options"' EXIT
"$program" --help | awk '
  function esc(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.'"'"']/) text = "\\&" text
    return text
  }
  function trim(text) { sub(/^ +/, "", text); sub(/ +$/, "", text); return text }
  /^Options:/ { listing = 1; next }
  !listing { next }
  /^  -/ {
    head = substr($0, 3)
    description = ""
    gap = index(head, "  ")
    if (gap > 0) { description = trim(substr(head, gap)); head = substr(head, 1, gap - 1) }
    space = index(head, " ")
    names = space > 0 ? substr(head, 1, space - 1) : head
    rest = space > 0 ? " " esc(substr(head, space + 1)) : ""
    print ".TP"
    print "\\fB" esc(names) "\\fR" rest
    if (description != "") print esc(description)
    next
  }
  /^ +[^ ]/ { print esc(trim($0)) }
' >"$options"

awk -v options="$options" -v version="$version" '
  /^@OPTIONS@$/ { while ((getline line < options) > 0) print line; next }
  { gsub(/@VERSION@/, version); print }
' "$template" >"$output.tmp"
mv "$output.tmp" "$output"
