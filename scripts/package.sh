#!/usr/bin/env bash
# Builds the Debian package build/orvo_<version>_<arch>.deb (CPack's DEB generator over the
# build tree): the logger and the tools under /usr, the data under /usr/share/orvo, a launcher
# that runs the logger in each user's folder, desktop entry, icon and man pages.
#   scripts/package.sh [BUILD_DIR]     (default: build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
"$top/scripts/packages.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target orvo-package-files
cd "$build"
cpack --config CPackConfig.cmake >/dev/null
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
deb="$build/orvo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package.sh: CPack made no $deb" >&2; exit 1; }
echo "$deb"
