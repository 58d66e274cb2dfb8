#!/bin/sh
# DEMO: starts the program on the simulated USB unit (a stand-in for the maker's sensor
# library, with moving axes). For trying the program without a machine; never for use
# at the machine. The demo keeps its own program folder and leaves the real one alone.
set -e
here=$(dirname "$(readlink -f "$0")")
lib="$here/../lib/sorvana-fraesen"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/Sorvana Fräsen Demo"
mkdir -p "$folder"
ln -sf "$lib/demo/libkelvrin.so" "$folder/libkelvrin.so"
[ -e "$folder/Sorvana_Fräsen.ini" ] || cp "$lib/demo/Sorvana_Fräsen.ini" "$folder/"
# The demo runs without USB support in the system too (containers, virtual machines).
SORVANA_USB_SUPPORT="$folder" KELVRIN_SIM_MOTION=demo exec "$lib/sorvana-fraesen" --program-folder "$folder" "$@"
