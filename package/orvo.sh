#!/bin/sh
# Starts the installed ORVO Contest Logger in the user's own folder, ${XDG_DATA_HOME:-~/.local/share}/orvo:
# the logger keeps its settings, report lists, prefix tables and log side by side, and
# /usr is not the user's to write. Files missing there are copied from the package's data
# (never over the user's own), the empty log is made the first time, and the logger runs
# in that folder with the arguments given (orvo --check-log checks the user's log).
set -eu

# The package's tree, found from this script, so that an unpacked copy works as well.
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
data="$prefix/share/orvo"
logger="$prefix/lib/orvo/orvo"

# The XDG base directory rules: a relative XDG_DATA_HOME is to be ignored.
case "${XDG_DATA_HOME:-}" in
/*) folder="$XDG_DATA_HOME/orvo" ;;
*) folder="${HOME:?HOME is not set}/.local/share/orvo" ;;
esac
mkdir -p "$folder"

for file in "$data"/*; do
    name=$(basename "$file")
    [ -e "$folder/$name" ] || cp "$file" "$folder/$name"
done

cd "$folder"
export ORVO_PROGRAM_FOLDER="$folder"
[ -e orvocontestlog.mdb ] || "$logger" --create-log >/dev/null
exec "$logger" "$@"
