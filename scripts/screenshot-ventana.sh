#!/usr/bin/env bash
# Takes a picture of one window of Zentowin on a small school, as a user sees
# it: builds the window viewer, starts it on a virtual X screen, waits for it
# to settle, writes the whole screen as a PNG and stops it again.
#
#   scripts/screenshot-ventana.sh WINDOW [picture.png] [build folder]
#
# WINDOW is one that tests/shell/muestra_ventanas.cpp knows (pref). Defaults:
# build/WINDOW.png and build. ZENTOS_SCREEN and ZENTOS_SCREENSHOT_WAIT as for
# screenshot.sh.
source "$(dirname "$0")/common.sh"

window=${1:?usage: screenshot-ventana.sh WINDOW [picture.png] [build folder]}
picture=${2:-$ZENTOS_TOP/build/$window.png}
build=${3:-$ZENTOS_TOP/build}
screen=${ZENTOS_SCREEN:-1024x768}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-2}

zentos_install_packages
ZENTOS_PACKAGES=(xvfb imagemagick)
zentos_install_packages
cmake -S "$ZENTOS_TOP" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target muestra_ventanas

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

env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/bin/muestra_ventanas" "$window" &
program_pid=$!
sleep "$wait_seconds"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "the window viewer ended before the picture was taken" >&2
  exit 1
fi

mkdir -p "$(dirname "$picture")"
import -display "$display" -window root "$picture"
echo "$picture"
