#!/usr/bin/env bash
# Takes a picture of one window as a user sees it: tests/shell/MostrarVentana
# shows it on its own over a small school on a virtual X screen.
#
#   scripts/screenshot-window.sh <window objectName> [picture.png] [build folder]
#
# Without a window name MostrarVentana lists the windows it knows. Defaults:
# build/<window>.png and build. ZENTOS_SCREEN and ZENTOS_SCREENSHOT_WAIT as
# for screenshot.sh.
source "$(dirname "$0")/common.sh"

window=${1:?usage: screenshot-window.sh <window objectName> [picture.png] [build folder]}
build=${3:-$ZENTOS_TOP/build}
picture=${2:-$build/$window.png}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
cmake -S "$ZENTOS_TOP" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target MostrarVentana

zentos_start_screen "${ZENTOS_SCREEN:-1600x1000}"
zentos_start_program "$build/bin" ./MostrarVentana "$window"
sleep "${ZENTOS_SCREENSHOT_WAIT:-2}"
zentos_take_picture "$picture" trim
