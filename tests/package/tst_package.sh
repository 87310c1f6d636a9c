#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and checks its files and
# control data; starts the installed launcher twice with a temporary HOME on the offscreen
# platform until the main window is up, then ends it as a desktop session does (SIGTERM):
# the first start makes the user's folder with the log, the second leaves the log and the
# user's own files as they are. lintian, where installed, must find no error.
#   tst_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
top=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$top/scripts/package.sh" "$build" | tail -n 1)
version=$(sed -n 's/^project(orvo VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ "$deb" = "$build/orvo_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

for f in usr/bin/orvo usr/lib/orvo/orvo usr/bin/orvo-tables usr/bin/orvo-lookup usr/bin/orvo-export \
         usr/bin/orvo-decode; do
  [ -x "$root/$f" ] || fail "$f is not in the package or not executable"
done
data=(rst59.dat rst599.dat CountryDataEx.xml Province.xml UniqueCalls.xml Russia.dom russian-oblasts.csv Options.ini)
for f in "${data[@]}"; do
  [ -s "$root/usr/share/orvo/$f" ] || fail "usr/share/orvo/$f is missing or empty"
done
for f in usr/share/applications/orvo.desktop usr/share/icons/hicolor/scalable/apps/orvo.svg \
         usr/share/doc/orvo/copyright usr/share/doc/orvo/changelog.gz; do
  [ -s "$root/$f" ] || fail "$f is missing"
done
for tool in orvo orvo-tables orvo-lookup orvo-export orvo-decode; do
  page="$root/usr/share/man/man1/$tool.1.gz"
  header=$(zcat "$page" | grep -m1 '^\.TH') || fail "no man page $tool.1.gz"
  [[ $header == ".TH ${tool^^} \"1\""* ]] || fail "$tool.1.gz begins $header"
  ! zcat "$page" | grep -q "$build" || fail "$tool.1.gz names the build folder"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/orvo.desktop" || fail "the desktop entry is not valid"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for d in hamradio-files libqt6sql6-sqlite libhamlib4 libqt6widgets6; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

# Starts the launcher in the background and waits for its main window (the logger says so
# on the debug category orvo.start), then ends it; the logger must end cleanly.
run_logger() {
  local out="$work/run.out"
  HOME="$work/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="orvo.start.debug=true" \
    "$root/usr/bin/orvo" >"$out" 2>&1 &
  local pid=$!
  for _ in $(seq 1 600); do
    grep -q "orvo.start: main window up" "$out" && break
    kill -0 "$pid" 2>/dev/null || { cat "$out" >&2; fail "the logger ended before its main window was up"; }
    sleep 0.1
  done
  grep -q "orvo.start: main window up" "$out" || { kill -KILL "$pid"; cat "$out" >&2; fail "no main window within 60 s"; }
  kill -TERM "$pid"
  wait "$pid" || { cat "$out" >&2; fail "the logger did not end cleanly"; }
}

folder="$work/home/.local/share/orvo"
run_logger
log="$folder/orvocontestlog.mdb"
[ -s "$log" ] || fail "no log in $folder"
for f in "${data[@]}"; do
  cmp -s "$root/usr/share/orvo/$f" "$folder/$f" || fail "$f was not copied into $folder"
done
[ -s "$work/home/.config/ORVO/ORVO Contest Logger.conf" ] || fail "the main window's position was not kept on ending"
(cd "$folder" && ORVO_PROGRAM_FOLDER="$folder" "$root/usr/lib/orvo/orvo" --check-log >/dev/null) \
  || fail "the log made on the first start is not sound"

# The user's own: a mark in the log (SQLite's user version, bytes 60-63 of the header) and
# an edited report list; the second start must keep both.
printf '\x00\x00\x00\x2a' | dd of="$log" bs=1 seek=60 conv=notrunc status=none
echo "5NN" >>"$folder/rst599.dat"
before=$(sha256sum "$log" "$folder/rst599.dat")
run_logger
[ "$(sha256sum "$log" "$folder/rst599.dat")" = "$before" ] || fail "the second start changed the user's log or report list"

# XDG_DATA_HOME, when set, holds the folder; the log's commands pass through the launcher.
HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$root/usr/bin/orvo" --check-log >/dev/null \
  || fail "orvo --check-log in a new XDG_DATA_HOME folder"
[ -s "$work/xdg/orvo/orvocontestlog.mdb" ] || fail "no log under XDG_DATA_HOME"

if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.out" 2>&1 || true
  cat "$work/lintian.out"
  ! grep -q '^E:' "$work/lintian.out" || fail "lintian finds errors"
fi
echo "package $deb: files, launcher and user folder sound"
