#!/bin/sh
# Starts the installed program with a program folder the user can write to: the settings
# file Sorvana_Fräsen.ini, the ports folder and a sensor library live there. The help file
# is found beside the program. A --program-folder given on the command line wins.
set -e
here=$(dirname "$(readlink -f "$0")")
program="$here/../lib/sorvana-fraesen/sorvana-fraesen"
for arg in "$@"; do
  case "$arg" in
    --version|--help) exec "$program" "$@" ;;
  esac
done
folder="${XDG_DATA_HOME:-$HOME/.local/share}/Sorvana Fräsen"
mkdir -p "$folder"
exec "$program" --program-folder "$folder" "$@"
