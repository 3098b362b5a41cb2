#!/usr/bin/env bash
# Takes a picture of Zentowin as a user first sees it: builds it, starts it
# from its program folder on a virtual X screen, waits for it to settle,
# writes the whole screen as a PNG and stops it again.
#
#   scripts/screenshot.sh [picture.png] [build folder]
#
# Defaults: build/zentowin.png and build. Set ZENTOS_SCREEN (e.g. 1280x800)
# and ZENTOS_SCREENSHOT_WAIT (seconds) to change the screen and the wait, and
# ZENTOS_PROGRAM (e.g. TransZentosRaices) to picture another program.
source "$(dirname "$0")/common.sh"

program=${ZENTOS_PROGRAM:-Zentowin}
picture=${1:-$ZENTOS_TOP/build/$(echo "$program" | tr '[:upper:]' '[:lower:]').png}
build=${2:-$ZENTOS_TOP/build}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
zentos_build "$build"

zentos_start_screen "${ZENTOS_SCREEN:-1280x800}"
zentos_start_program "$build/bin" "./$program"
sleep "${ZENTOS_SCREENSHOT_WAIT:-3}"
zentos_take_picture "$picture"
