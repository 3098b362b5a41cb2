#!/usr/bin/env bash
# Takes a picture of the generation window in the middle of a run, as the
# user sees it working: a school of 45 groups being placed, the run held
# once a third of its rings went through (tests/shell/MostrarVentana
# FormGenerar).
#
#   scripts/screenshot-generar.sh [picture.png] [build folder]
#
# Defaults: build/generar-en-marcha.png and build. ZENTOS_SCREEN and
# ZENTOS_SCREENSHOT_WAIT as for screenshot.sh.
source "$(dirname "$0")/common.sh"

build=${2:-$ZENTOS_TOP/build}
picture=${1:-$build/generar-en-marcha.png}
ZENTOS_SCREENSHOT_WAIT=${ZENTOS_SCREENSHOT_WAIT:-4} exec "$ZENTOS_TOP/scripts/screenshot-window.sh" FormGenerar "$picture" "$build"
