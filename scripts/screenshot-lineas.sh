#!/usr/bin/env bash
# Takes a picture of Zentowin on its class-lines page "Asignaturas" with a
# small school of six lines typed, generated and saved by the test of a new
# user's road, opened as a user opens it: "Archivos", "Abrir horario...",
# the path typed into the file dialog, then the page's tab.
#
#   scripts/screenshot-lineas.sh [picture.png] [build folder]
#
# Defaults: build/zentowin-lineas.png and build. ZENTOS_SCREEN and
# ZENTOS_SCREENSHOT_WAIT as for screenshot.sh.
source "$(dirname "$0")/common.sh"

picture=${1:-$ZENTOS_TOP/build/zentowin-lineas.png}
build=${2:-$ZENTOS_TOP/build}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
zentos_build "$build"

document="$build/escuela-lineas.dat"
ZENTOS_GUARDAR_ESCUELA="$document" QT_QPA_PLATFORM=offscreen \
  "$build/bin/tst_dataentry" --gtest_filter='CaminoTest.ASchoolTypedOnThePagesIsGeneratedSavedAndReadBack' >/dev/null
[ -f "$document" ] || { echo "the road test wrote no document" >&2; exit 1; }

zentos_open_document "$build/bin" "$document" "$wait_seconds"
# A click on the tab "Asignaturas", where it lies on the default screen
# (ZENTOS_TAB_ASIGNATURAS="x y" in the main window for another one).
read -r tab_x tab_y <<<"${ZENTOS_TAB_ASIGNATURAS:-432 72}"
keys mousemove --window "$ZENTOS_WINDOW" "$tab_x" "$tab_y" click 1
zentos_take_picture "$picture"
