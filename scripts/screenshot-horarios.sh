#!/usr/bin/env bash
# Takes pictures of the timetables a new user reads after a generated run:
# a small school is written as a document, the generation places its
# sessions, the document is opened through "Archivos", "Abrir horario...",
# the solution window's teacher, group and room tabs are pictured in turn
# (PREFIX-prof.png, PREFIX-grupo.png, PREFIX-aula.png), then the teacher tab
# again with a timetable cell clicked (PREFIX-soluc.png), with three sessions
# marked for permuting under the permute and the exchange dialogs
# (PREFIX-permutar.png, PREFIX-intercambiar.png), then the report
# tabs "Sin colocar" (PREFIX-sincolocar.png) and "Otros informes", "Prof.
# disp" (PREFIX-profdisp.png), and last the tab "Profes." with every
# teacher's week on a row (PREFIX-profes.png), the pointer resting on the
# first teacher's second hour, where the slot marker shows
# (PREFIX-marca.png), and its timetables several to a page in the preview
# that "Archivos", "&Imprimir" opens after the print settings' OK
# (PREFIX-imprimir-profes.png), and the tab "Comentarios" with a line
# added to the solution's comment (PREFIX-coment.png).
#
#   scripts/screenshot-horarios.sh [prefix] [build folder]
#
# Defaults: build/zentowin-horario and build. ZENTOS_SCREEN and
# ZENTOS_SCREENSHOT_WAIT as for screenshot.sh.
#
# The run goes through the headless engine (bench_generacion generate) until
# the program's Generar menu launches it.
source "$(dirname "$0")/common.sh"

prefix=${1:-$ZENTOS_TOP/build/zentowin-horario}
build=${2:-$ZENTOS_TOP/build}
wait_seconds=${ZENTOS_SCREENSHOT_WAIT:-3}

zentos_install_packages
source "$ZENTOS_TOP/scripts/xvfb.sh"
zentos_build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"; _zentos_stop_screen' EXIT
"$build/bin/EscribirEscuela" "$work/ESCUELA.DAT"
"$build/bin/bench_generacion" generate "$work/ESCUELA.DAT" "$work/HORARIO.DAT" --seed 1 --seconds 10 >/dev/null
# The school's settings (its clock) go with the generated document.
cp "$work/ESCUELA.CFG" "$work/HORARIO.CFG"

zentos_open_document "$build/bin" "$work/HORARIO.DAT" "$wait_seconds"
# The solution panel starts low: its splitter, just under the data window's
# own, is dragged up as a user makes room for the timetable. The data window
# folds away, which leaves the solution window's tab row at tabs_y, under the
# two rows the tool bar takes at this width.
read -r handle_x handle_y < <(DISPLAY="$ZENTOS_DISPLAY" xdotool getwindowgeometry "$ZENTOS_WINDOW" |
  awk '/Geometry/ { split($2, g, "x"); print int(g[1] / 2), g[2] - 161 }')
keys mousemove --window "$ZENTOS_WINDOW" "$handle_x" "$handle_y" mousedown 1 mousemove --window "$ZENTOS_WINDOW" "$handle_x" 90 mouseup 1
tabs_y=107
zentos_take_picture "$prefix-prof.png"
# The tabs "Grupo" and "Aula".
keys mousemove --window "$ZENTOS_WINDOW" 82 "$tabs_y" click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-grupo.png"
keys mousemove --window "$ZENTOS_WINDOW" 138 "$tabs_y" click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-aula.png"
keys mousemove --window "$ZENTOS_WINDOW" 26 "$tabs_y" click 1
keys mousemove --window "$ZENTOS_WINDOW" 300 $((tabs_y + 193)) click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-soluc.png"
# The teacher's two sessions marked for permuting: the grid's menu shown
# once (it offers Permutar on built sessions), then per cell a click,
# Ctrl+U and "&Marcar". The permute bar again over them (PREFIX-permutar.png),
# closed by its "Cerrar"; the exchange dialog (PREFIX-intercambiar.png),
# cancelled.
keys mousemove --window "$ZENTOS_WINDOW" 300 $((tabs_y + 193)) click 3
keys key Escape
for cell in "470 310" "580 358"; do
  read -r cell_x cell_y <<<"$cell"
  keys mousemove --window "$ZENTOS_WINDOW" "$cell_x" $((tabs_y + cell_y)) click 1
  keys key --window "$ZENTOS_WINDOW" ctrl+u
  keys key alt+m
done
keys key --window "$ZENTOS_WINDOW" ctrl+u
sleep "$wait_seconds"
zentos_take_picture "$prefix-permutar.png"
keys search --onlyvisible --name '^Permutar$' mousemove --window %1 308 21 click 1
keys key --window "$ZENTOS_WINDOW" ctrl+i
sleep "$wait_seconds"
zentos_take_picture "$prefix-intercambiar.png"
keys key Escape
# The report tabs, on the same row. A report's tool bar takes one row, so
# once one is shown the tab row moves up.
keys mousemove --window "$ZENTOS_WINDOW" 397 "$tabs_y" click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-sincolocar.png"
tabs_y=77
keys mousemove --window "$ZENTOS_WINDOW" 585 "$tabs_y" click 1
keys mousemove --window "$ZENTOS_WINDOW" 766 $((tabs_y + 24)) click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-profdisp.png"
keys mousemove --window "$ZENTOS_WINDOW" 196 "$tabs_y" click 1
sleep "$wait_seconds"
zentos_take_picture "$prefix-profes.png"
keys mousemove --window "$ZENTOS_WINDOW" 400 $((tabs_y + 64))
sleep "$wait_seconds"
zentos_take_picture "$prefix-marca.png"
# "&Imprimir" shares its key with "Sal&ir": the key picks it, Return runs it.
keys key --window "$ZENTOS_WINDOW" alt+a i Return
sleep "$wait_seconds"
keys key Return
sleep "$wait_seconds"
zentos_take_picture "$prefix-imprimir-profes.png"
# The preview closed; on "Comentarios" a line added to the solution's
# comment, the first memo under the tab.
keys key Escape
sleep "$wait_seconds"
keys mousemove --window "$ZENTOS_WINDOW" 700 "$tabs_y" click 1
sleep "$wait_seconds"
keys mousemove --window "$ZENTOS_WINDOW" 300 $((tabs_y + 55)) click 1
keys key ctrl+End Return
keys type --window "$ZENTOS_WINDOW" --delay 20 "Revisada con jefatura."
sleep "$wait_seconds"
zentos_take_picture "$prefix-coment.png"
