#!/usr/bin/env bash
# Makes the pictures of the README's "first ladder" walk-through again: plays
# first_ladder.keys in plcdesk under the headless host, in an empty folder, then watch.keys
# with the ladder downloaded into plcemu, and puts the shots into docs/shots/ (or OUT_FOLDER).
# usage: tools/readme_shots/make_shots.sh [BUILD_FOLDER [OUT_FOLDER]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
[ -x "$build/bin/plcdesk" ] || { echo "no $build/bin/plcdesk: build first (./run.sh)" >&2; exit 2; }
mkdir -p "${2:-$root/docs/shots}"
shots="$(cd "${2:-$root/docs/shots}" && pwd)"
work="$(mktemp -d)"
emu=""
trap '[ -z "$emu" ] || kill "$emu" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
status=0
PLCDESK_HOST=headless PLCDESK_KEYS="$here/first_ladder.keys" PLCDESK_SHOTS="$shots" \
  PLCDESK_LOG="$work/log" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
  "$build/bin/plcdesk" /FAST || status=$?
# The script ends at the main menu with its keys used up (status 2).
if [ "$status" -ne 2 ]; then
  echo "plcdesk ended with status $status before the script did; its log:" >&2
  cat "$work/log" >&2
  exit 1
fi
# The walk-through shows a diagram that compiles.
if ! grep -q 'KOMPAJLIRANJE PROSLO' "$work/log"; then
  echo "the first ladder did not compile; the keys no longer draw it:" >&2
  grep '^text 32 32 ' "$work/log" >&2 || true
  exit 1
fi

# The watch mode: the first ladder in a virtual PLC whose script presses START at once. The
# keys set the link's rate, which is kept in plc.h51: in a copy here, not in the build's.
cp "$build/bin/plc.h51" "$work/plc.h51"
printf '# START pressed\n0 on 0001\n' >"$work/plc.script"
"$build/bin/plcemu" --link "$work/plc" --script "$work/plc.script" >"$work/plcemu.out" 2>&1 &
emu=$!
for _ in $(seq 100); do grep -q '^ready' "$work/plcemu.out" && break; sleep 0.05; done
"$build/bin/plctool" download FIRST --port "$work/plc" >/dev/null
status=0
PLCDESK_HOST=headless PLCDESK_KEYS="$here/watch.keys" PLCDESK_SHOTS="$shots" \
  PLCDESK_LOG="$work/watch.log" PLCDESK_COM1="$work/plc" XDG_CONFIG_HOME="$work/config" \
  XDG_STATE_HOME="$work/state" "$build/bin/plcdesk" first || status=$?
if [ "$status" -ne 2 ] || ! grep -q '"PLC radi ' "$work/watch.log"; then
  echo "the watch mode did not show the PLC (status $status); its log:" >&2
  cat "$work/watch.log" >&2
  exit 1
fi
echo "$shots: $(cd "$shots" && ls *.png | tr '\n' ' ')"
