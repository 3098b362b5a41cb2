#!/usr/bin/env bash
# Takes a picture of Zentowin after a generated run, as a new user gets
# there: a small school is written as a document, the generation places its
# sessions, and the document is opened through "Archivos", "Abrir
# horario..."; a click on the timetable, and the solution window shows its
# tabs and the figures of the first teacher beside it. Otherwise as
# screenshot.sh.
#
#   scripts/screenshot-solucion.sh [picture.png] [build folder]
#
# Defaults: build/zentowin-solucion.png and build. ZENTOS_SCREEN and
# ZENTOS_SCREENSHOT_WAIT as for screenshot.sh.
#
# The run goes through the headless engine (bench_generacion generate) until
# the program's Generar menu launches it.
source "$(dirname "$0")/common.sh"

picture=${1:-$ZENTOS_TOP/build/zentowin-solucion.png}
build=${2:-$ZENTOS_TOP/build}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
zentos_build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/EscribirEscuela" "$work/ESCUELA.DAT"
"$build/bin/bench_generacion" generate "$work/ESCUELA.DAT" "$work/HORARIO.DAT" --seed 1 --seconds 10 >/dev/null

zentos_start_screen "${ZENTOS_SCREEN:-1280x800}"
zentos_start_program "$build/bin" ./Zentowin
sleep "$wait_seconds"

keys() { DISPLAY="$ZENTOS_DISPLAY" xdotool "$@"; sleep 1; }
window=$(DISPLAY="$ZENTOS_DISPLAY" xdotool search --sync --onlyvisible --pid "$ZENTOS_PROGRAM_PID" --name 'Zentowin' | head -1)
keys windowfocus --sync "$window"
keys key alt+a
keys key a
keys type --delay 20 "$work/HORARIO.DAT"
keys key Return
sleep "$wait_seconds"
# A click on the timetable makes the solution window the current one.
keys mousemove --window "$window" 300 740 click 1
sleep 1
zentos_take_picture "$picture"
