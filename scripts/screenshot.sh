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
screen=${ZENTOS_SCREEN:-1280x800}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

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

Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display_number" ] && break
  sleep 0.1
done

(cd "$build/bin" && exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb "./$program") &
program_pid=$!
sleep "$wait_seconds"
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "$program ended before the picture was taken" >&2
  exit 1
fi

mkdir -p "$(dirname "$picture")"
import -display "$display" -window root "$picture"
echo "$picture"
