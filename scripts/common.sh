# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: install what a fresh Debian 12 machine lacks, then build.
# Sourced, not run.

KESTROVA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTROVA_BUILD="${KESTROVA_BUILD:-$KESTROVA_ROOT/build}"

KESTROVA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libxkbcommon-dev libgl-dev
  qt6-charts-dev libqt6opengl6-dev
  qt6-datavisualization-dev qt6-declarative-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libxcb1-dev
  fonts-liberation libqt6svg6
  libxlsxwriter-dev zlib1g-dev unzip
  clang
  libpcg-cpp-dev
  locales
)

# Installs the packages named, or KESTROVA_PACKAGES when none are.
kestrova_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${KESTROVA_PACKAGES[@]}")
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The screen tests run once more under a comma-decimal locale, which glibc must have generated.
KESTROVA_TEST_LOCALE=de_DE.UTF-8

kestrova_prepare_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    return 0
  fi
  echo "Generating the locale $KESTROVA_TEST_LOCALE"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    # Listed in locale.gen, so that a later locale-gen keeps it.
    if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen; then
      echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen >/dev/null
  else
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
}

kestrova_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$KESTROVA_ROOT" -B "$KESTROVA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$KESTROVA_BUILD" --parallel "$jobs"
}
