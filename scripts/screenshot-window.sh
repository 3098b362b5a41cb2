#!/usr/bin/env bash
# Takes a picture of one dialog as a user sees it: starts it on its own over
# an empty timetable on a virtual X screen, waits for it to settle and
# writes the window as a PNG.
#
#   scripts/screenshot-window.sh <window objectName> [picture.png] [build folder]
#
# Defaults: build/<window>.png and build. ZENTOS_SCREENSHOT_WAIT (seconds)
# changes the wait.
source "$(dirname "$0")/common.sh"

window=${1:?usage: screenshot-window.sh <window objectName> [picture.png] [build folder]}
build=${3:-$ZENTOS_TOP/build}
picture=${2:-$build/$window.png}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-2}

zentos_install_packages
ZENTOS_PACKAGES=(xvfb imagemagick)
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

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.1
done

env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/bin/MostrarVentana" "$window" &
program_pid=$!
sleep "$wait_seconds"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "MostrarVentana ended before the picture was taken" >&2
  exit 1
fi

mkdir -p "$(dirname "$picture")"
import -display "$display" -window root -trim "$picture"
echo "$picture"
