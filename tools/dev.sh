#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing, builds, then either
# starts the viewer on the demo board ("run"), runs every test through CTest ("test") or makes
# the Debian package ("package").
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-}
case "$mode" in
  run|test|package) ;;
  *) echo "usage: $0 run|test|package" >&2; exit 64 ;;
esac

# The validators check the installed menu entry, metainfo and board file type (install test).
packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev fontconfig fonts-dejavu-core mdbtools
          desktop-file-utils appstream shared-mime-info gzip)
# The tree keeps one format, checked before the tests run.
[ "$mode" = test ] && packages+=(clang-format git)
# dpkg-shlibdeps (dpkg-dev, file) finds the package's dependencies; lintian checks the package.
[ "$mode" = package ] && packages+=(dpkg-dev file lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = package ]; then
  # A Release build with Debian's hardening flags; only what the package holds is built.
  pkg="$here/build-package"
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S "$here" -B "$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build "$pkg" --target velmora velmora_install_files
  (cd "$pkg" && cpack -G DEB >/dev/null)
  deb=$(ls "$pkg"/velmora_*.deb)
  lintian --fail-on error "$deb"
  echo "$deb"
  exit 0
fi

[ "$mode" = test ] && bash "$here/tools/check_format.sh"

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$mode" = run ]; then
  # The viewer and its demo board only: the tests and benchmarks wait for "test".
  cmake --build "$build" --target velmora demo_board
else
  cmake --build "$build"
fi

if [ "$mode" = run ]; then
  demo="$build/demo/demo.vz"
  [ -f "$demo" ] || exec "$build/app/velmora"
  exec "$build/app/velmora" "$demo"
fi
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 600)

# The same tests again with the address and undefined-behaviour sanitizers: a bad file or a stale
# index must never reach memory it does not own.
sanitized="$here/build-sanitize"
cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
  -DVELMORA_BENCH=OFF >/dev/null
cmake --build "$sanitized"
cd "$sanitized"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 900
