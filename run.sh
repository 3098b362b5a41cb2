#!/usr/bin/env bash
# Installs what is missing, builds Zentowin and the transfer tool
# TransZentosRaices, and starts Zentowin from its program folder.
source "$(dirname "$0")/scripts/common.sh"
zentos_install_packages
zentos_build_program "$ZENTOS_TOP/build"
# The exchange folder C:\ZTEMP that Zentowin and the transfer tool share; the
# programs never make it themselves. Same root as the programs' windowsRoot().
zentos_root="${ZENTOS_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/Zentos}"
mkdir -p "$zentos_root/C/ZTEMP"
cd "$ZENTOS_TOP/build/bin"
exec ./Zentowin "$@"
