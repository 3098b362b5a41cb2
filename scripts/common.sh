# Shared by run.sh and test.sh: install what is missing, configure, build.
set -euo pipefail

ZENTOS_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Compile results are shared between checkouts in other folders (a fresh
# clone, a second work tree): paths are hashed relative to the checkout.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ZENTOS_TOP}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

ZENTOS_PACKAGES=(
  cmake ninja-build g++ ccache
  qt6-base-dev qt6-translations-l10n libgtest-dev
  fonts-liberation2 poppler-utils
  libdbd-xbase-perl python3-dbf python3-dbfread
  pkg-config libxcb1-dev xvfb
  libpugixml-dev
  libcurl4-openssl-dev libzip-dev
  libasound2-dev
)

zentos_install_packages() {
  local missing=()
  local pkg
  for pkg in "${ZENTOS_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}. Install them as root, or install sudo." >&2
      return 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zentos_build BUILD_DIR [extra cmake arguments...]
zentos_build() {
  local dir=$1
  shift
  cmake -S "$ZENTOS_TOP" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# zentos_build_program BUILD_DIR: the two programs a user starts, Zentowin
# with its language file and the transfer tool TransZentosRaices.
zentos_build_program() {
  local dir=$1
  cmake -S "$ZENTOS_TOP" -B "$dir" -G Ninja >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" --target Zentowin ArchivoIdioma TransZentosRaices
}
