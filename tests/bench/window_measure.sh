#!/bin/bash
# The window host under Xvfb, measured as docs/PERFORMANCE.md describes: plcdesk's processor
# share over 4 s and, counted by perf probes over 5 s, the frames it shows and the scans it runs.
#   tests/bench/window_measure.sh BIN_DIR sim|listing
# sim: a contact and a coil typed into the editor, the simulator's continuous mode (F1).
# listing: the same diagram saved and compiled, then the listing viewer (l in PROGRAMI).
# Needs Xvfb, xdotool and perf (run as root, for the probes).
set -u
BIN=$(cd "$1" && pwd)
MODE=$2
WORK=$(mktemp -d)
DISPLAY_NUMBER=$((90 + RANDOM % 9))
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
sleep 1
export DISPLAY=":$DISPLAY_NUMBER"
cp "$BIN/plc.h51" "$WORK/"
cd "$WORK"
"$BIN/plcdesk" >"$WORK/out.txt" 2>&1 &
PID=$!
key() { xdotool search --onlyvisible --name '^plcdesk' windowfocus key "$1"; sleep "${2:-0.5}"; }
typed() { xdotool search --onlyvisible --name '^plcdesk' windowfocus type "$1"; sleep 0.3; }
timeout 30 xdotool search --sync --onlyvisible --name '^zorvik$' >/dev/null
xdotool search --name '^zorvik$' windowfocus key space
timeout 20 xdotool search --sync --onlyvisible --name '^plcdesk - ' >/dev/null
sleep 1.5
key space 1.5  # the title screen to the menu
key e 1.5
key 1; typed 0001; key Return
key 0; typed 100; key Return
if [ "$MODE" = sim ]; then
    key F2 3; key F1 1; key space 2
else
    key F4; typed first; key Return 1
    key c 2; key Escape 1; key Escape 1.5; key l 2
fi
SCAN=$(nm "$BIN/plcdesk" | awk '/ T _ZN3sim7RunScanERNS_8SimStateE$/ {print $1}')
SDL=$(ldd "$BIN/plcdesk" | awk '/libSDL2/ {print $3}')
perf probe -q -d 'probe_plcdesk:*' 2>/dev/null
perf probe -q -d 'probe_libSDL2*:*' 2>/dev/null
perf probe -q -x "$BIN/plcdesk" --add "0x$SCAN"
perf probe -q -x "$SDL" --add SDL_RenderPresent
perf probe -q -x "$SDL" --add SDL_UpdateWindowSurfaceRects
perf stat -e 'probe_plcdesk:*' -e 'probe_libSDL2:*' -p "$PID" -- sleep 5 2>&1 | grep probe
BEFORE=$(awk '{print $14 + $15}' "/proc/$PID/stat")
sleep 4
AFTER=$(awk '{print $14 + $15}' "/proc/$PID/stat")
echo "cpu $(( (AFTER - BEFORE) * 100 / ($(getconf CLK_TCK) * 4) )) %"
perf probe -q -d 'probe_plcdesk:*'
perf probe -q -d 'probe_libSDL2*:*'
kill "$PID"
wait "$PID" 2>/dev/null
