#!/usr/bin/env bash
# Installs what is missing, builds and starts Zentowin from its program folder.
source "$(dirname "$0")/scripts/common.sh"
zentos_install_packages
zentos_build_program "$ZENTOS_TOP/build"
cd "$ZENTOS_TOP/build/bin"
exec ./Zentowin "$@"
