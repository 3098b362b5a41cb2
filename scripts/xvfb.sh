# Shared by the screenshot scripts: a virtual X screen, a program on it, and
# a picture of the screen. Source after common.sh.
#
#   zentos_start_screen 1280x800       # sets ZENTOS_DISPLAY
#   zentos_start_program DIR PROGRAM [ARGS...]   # sets ZENTOS_PROGRAM_PID
#   zentos_take_picture PICTURE [trim]
#   zentos_open_document BIN_DIR DOCUMENT WAIT   # Zentowin on a new screen with
#       the document opened as a user does ("Archivos", "Abrir horario...");
#       sets ZENTOS_WINDOW; keys ARGS... sends xdotool commands to the screen

ZENTOS_PACKAGES=(xvfb imagemagick xdotool)
zentos_install_packages

ZENTOS_DISPLAY=""
ZENTOS_PROGRAM_PID=""
_zentos_xvfb_pid=""

_zentos_stop_screen() {
  local pid
  for pid in $ZENTOS_PROGRAM_PID $_zentos_xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap _zentos_stop_screen EXIT

zentos_start_screen() {
  local number=99
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
  done
  ZENTOS_DISPLAY=":$number"
  Xvfb "$ZENTOS_DISPLAY" -screen 0 "${1}x24" -nolisten tcp &
  _zentos_xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && break
    sleep 0.1
  done
}

zentos_start_program() {
  local dir=$1
  shift
  (cd "$dir" && exec env DISPLAY="$ZENTOS_DISPLAY" QT_QPA_PLATFORM=xcb "$@") &
  ZENTOS_PROGRAM_PID=$!
}

zentos_take_picture() {
  local picture=$1 trim=${2:-}
  if ! kill -0 "$ZENTOS_PROGRAM_PID" 2>/dev/null; then
    echo "the program ended before the picture was taken" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$picture")"
  if [ -n "$trim" ]; then
    import -display "$ZENTOS_DISPLAY" -window root -trim "$picture"
  else
    import -display "$ZENTOS_DISPLAY" -window root "$picture"
  fi
  echo "$picture"
}

keys() { DISPLAY="$ZENTOS_DISPLAY" xdotool "$@"; sleep 1; }

zentos_open_document() {
  local bin=$1 document=$2 wait_seconds=$3
  zentos_start_screen "${ZENTOS_SCREEN:-1280x800}"
  zentos_start_program "$bin" ./Zentowin
  sleep "$wait_seconds"
  ZENTOS_WINDOW=$(DISPLAY="$ZENTOS_DISPLAY" xdotool search --sync --onlyvisible --pid "$ZENTOS_PROGRAM_PID" --name 'Zentowin' | head -1)
  keys windowfocus --sync "$ZENTOS_WINDOW"
  keys key alt+a
  keys key a
  keys type --delay 20 "$document"
  keys key Return
  sleep "$wait_seconds"
}
