#!/bin/bash
# Writes a manual page (section 6, gzip-compressed) from the executable's --help and --version.
# Usage: tools/gen_manpage.sh EXECUTABLE NAME "TITLE" OUT.6.gz
#   NAME is the command the page is for (a shipped game's launcher passes its options on).
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 EXECUTABLE NAME TITLE OUT.6.gz" >&2; exit 2; }
exe=$1 name=$2 title=$3 out=$4
help=$("$exe" --help)
version=$("$exe" --version | awk '{ print $NF }')
# roff: a leading dot or quote starts a request, a backslash escapes, "-" is a hyphen, not a minus.
esc() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }
upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
{
  echo ".TH $upper 6 \"\" \"$name $version\" \"Games\""
  echo ".SH NAME"
  echo "$name \\- $(echo "$title" | esc)"
  echo ".SH SYNOPSIS"
  echo ".B $(echo "$name" | esc)"
  echo "[\\fI\\-\\-option=value\\fR ...]"
  echo ".SH DESCRIPTION"
  # The lines between the usage line and "Options:".
  echo "$help" | sed -n '2,/^Options:/p' | sed '/^Options:/d;/^$/d' | esc
  echo ".SH OPTIONS"
  echo "$help" | sed -n '/^Options:/,/^$/p' | sed '1d;/^$/d' | while read -r option meaning; do
    echo ".TP"
    echo "\\fB$(echo "$option" | esc)\\fR"
    echo "$meaning" | esc
  done
  echo ".SH KEYS"
  echo "$help" | sed -n 's/^Keys: //p' | esc
  echo ".SH FILES"
  echo "The log is in \$XDG_STATE_HOME (default ~/.local/state), preferences, saves and screenshots in" | esc
  echo "\$XDG_DATA_HOME (default ~/.local/share), each below a folder named after the maker and the game." | esc
} | gzip -9n > "$out"
