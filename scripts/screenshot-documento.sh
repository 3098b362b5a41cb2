#!/usr/bin/env bash
# Takes a picture of Zentowin with a document open, as a user opens it: the
# menu "Archivos", "Abrir horario...", the document's path typed into the
# file dialog. Otherwise as screenshot.sh.
#
#   scripts/screenshot-documento.sh DOCUMENT.dat [picture.png] [build folder]
#
# Defaults: build/zentowin-documento.png and build. ZENTOS_SCREEN and
# ZENTOS_SCREENSHOT_WAIT as for screenshot.sh.
source "$(dirname "$0")/common.sh"

if [ $# -lt 1 ]; then
  echo "usage: $0 DOCUMENT.dat [picture.png] [build folder]" >&2
  exit 2
fi
document=$(realpath "$1")
picture=${2:-$ZENTOS_TOP/build/zentowin-documento.png}
build=${3:-$ZENTOS_TOP/build}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
zentos_build "$build"

zentos_open_document "$build/bin" "$document" "$wait_seconds"
zentos_take_picture "$picture"
