#!/usr/bin/env bash
# Remakes the README's screenshots (doc/*.png) the way a person takes them: the logger runs in a
# fresh program folder on a virtual 1024x768 screen with a window manager, contacts are typed on
# the keyboard, windows are opened through their menus, and the receive window hears a recording
# through a private PulseAudio server. With --all it also shoots every window, one file each,
# into build/screenshots, to check that each opens whole on the small screen.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
all=false
[ "${1:-}" = "--all" ] && all=true

"$top/scripts/packages.sh" xvfb openbox xdotool imagemagick
"$top/scripts/build.sh" orvo orvo-tables-data

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own and a home of its own: no log, no window places from earlier runs.
cp -r "$top/build/dist" "$work/folder"
rm -f "$work/folder/orvocontestlog.mdb" "$work/folder/Options.ini"
mkdir -p "$work/home" "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"

# Sound: one pipe source, fed a BPSK31 recording at its own rate.
export PULSE_SERVER="unix:$work/pulse" PULSE_RUNTIME_PATH="$work/runtime" PULSE_STATE_PATH="$work/runtime"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --use-pid-file=false \
  --disable-shm=true --log-target=stderr \
  -L "module-native-protocol-unix socket=$work/pulse auth-anonymous=1" \
  -L "module-pipe-source file=$work/pipe format=s16le rate=8000 channels=1 source_name=recording" \
  2>"$work/pulse.log" &
pids+=($!)

export DISPLAY=:77
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
openbox 2>"$work/openbox.log" &
pids+=($!)
sleep 1

cd "$work/folder"
./orvo --create-log
./orvo 2>"$work/orvo.log" &
pids+=($!)
main=$(xdotool search --sync --onlyvisible --name "ORVO Contest Logger")
sleep 1

keys() { xdotool key --delay 60 "$@"; }
type() { xdotool type --delay 40 "$1"; }
shoot() { sleep 1.2; import -window root "$1"; }
shots="$top/build/screenshots"
mkdir -p "$shots" "$top/doc"

# Contacts as an operator logs them: call, Enter, number, Enter, call, Enter, number, Enter.
log_pair() {
  type "$1"; keys Return; type "$2"; keys Return; type "$3"; keys Return; type "$4"; keys Return
}
xdotool windowactivate --sync "$main"
keys alt+4
log_pair RK3AW 001 UA9XYZ 014
log_pair DL1ABC 002 RK3AW 015
log_pair OH2BH 003 RK3AW 016
keys alt+3
log_pair RK3AW 004 UA9XYZ 021
# A duplicate being typed: pink field and "DUPE" in the status bar.
type "RK3AW"
shoot "$top/doc/main-window.png"
keys Escape

# The receive window, hearing the recording; a word of the text is one double-click from the log.
keys alt+m
form4=$(xdotool search --sync --onlyvisible --name "^MMVARI$")
recording() { tail -c +45 "$top/tests/digimode/recordings/BPSK31_1500Hz_8000.wav"; }
# The pipe source does not pace what it reads: written at once, the recording arrives at once,
# enough for the waterfall to show the signal but too fast to be read. Once the receiver is
# tuned to it, it is played again at its own pace (8000 samples of 2 bytes a second), as a
# sound card hears it.
recording >"$work/pipe"
sleep 2
# A click on the signal's trace tunes to it: the waterfall spans 0-3000 Hz over its 586 pixels,
# from x 25 under the menu bar; the recording's carrier is 1500 Hz.
xdotool mousemove --window "$form4" $((25 + 586 / 2)) 80 click 1
sleep 1
xdotool key --window "$form4" alt+c   # "Clear RX Window"
recording | python3 -c '
import sys, time
out = open(sys.argv[1], "wb", buffering=0)
while block := sys.stdin.buffer.read(1600):
    out.write(block)
    time.sleep(0.1)' "$work/pipe" &
pids+=($!)
sleep 25
shoot "$top/doc/receive-window.png"

if $all; then
  cp "$top/doc/main-window.png" "$shots/main.png"
  cp "$top/doc/receive-window.png" "$shots/receive.png"
  window_shot() {  # name, keys that open it, the window's title
    local name=$1 open=$2 title=$3
    xdotool windowactivate --sync "$main"
    keys $open
    local id
    id=$(xdotool search --sync --onlyvisible --name "^$title\$")
    shoot "$shots/$name.png"
    xdotool windowactivate --sync "$id"
    keys Escape
    sleep 0.5
  }
  window_shot keys "alt+i k" "Keys"
  window_shot info "alt+i i" "Info"
  window_shot cabrillo "alt+f c" "Cabrillo"
  window_shot adif "alt+f a" "ADIF"
  window_shot setting "alt+t g" "Setting"
  window_shot dxcc "alt+t x" "DXCC and Prefix List"
  window_shot statistics "ctrl+t" "Statistics"
  xdotool windowactivate --sync "$form4"
  keys ctrl+b
  browser=$(xdotool search --sync --onlyvisible --name "^Signal Browser\$")
  # The browser listens only while it is open: a few seconds to find the signal and read it.
  sleep 6
  shoot "$shots/browser.png"
  xdotool windowactivate --sync "$browser"
  keys alt+F4
  xdotool windowactivate --sync "$form4"
  keys alt+s
  xdotool search --sync --onlyvisible --name "^Sound\$" >/dev/null
  shoot "$shots/sound.png"
  keys Escape
  # The edit dialog opens on a double-click of a log row.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool windowactivate --sync "$main" mousemove $((X + 60)) $((Y + 58)) click --repeat 2 1
  xdotool search --sync --onlyvisible --name "^Edit\$" >/dev/null
  shoot "$shots/edit.png"
  keys Escape
  echo "screenshots of every window: $shots"
fi
echo "README screenshots: $top/doc/main-window.png $top/doc/receive-window.png"
