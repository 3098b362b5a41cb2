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
screen=${ZENTOS_SCREEN:-1280x800}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

zentos_install_packages
ZENTOS_PACKAGES=(xvfb imagemagick xdotool)
zentos_install_packages
zentos_build "$build"

display_number=99
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
  display_number=$((display_number + 1))
done
display=":$display_number"

xvfb_pid=""
program_pid=""
stop() {
  local pid
  for pid in $program_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop EXIT

Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.1
done

(cd "$build/bin" && exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb ./Zentowin) &
program_pid=$!
sleep "$wait_seconds"

keys() { DISPLAY="$display" xdotool "$@"; sleep 1; }
window=$(DISPLAY="$display" xdotool search --sync --onlyvisible --pid "$program_pid" --name 'Zentowin' | head -1)
keys windowfocus --sync "$window"
keys key alt+a
keys key a
keys type --delay 20 "$document"
keys key Return
sleep "$wait_seconds"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "Zentowin ended before the picture was taken" >&2
  exit 1
fi

mkdir -p "$(dirname "$picture")"
import -display "$display" -window root "$picture"
echo "$picture"
