#!/usr/bin/env bash
# Makes the pictures of the README's "first ladder" walk-through again: plays
# first_ladder.keys in plcdesk under the headless host, in an empty folder, and puts the
# shots into docs/shots/ (or OUT_FOLDER).
# usage: tools/readme_shots/make_shots.sh [BUILD_FOLDER [OUT_FOLDER]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
[ -x "$build/bin/plcdesk" ] || { echo "no $build/bin/plcdesk: build first (./run.sh)" >&2; exit 2; }
mkdir -p "${2:-$root/docs/shots}"
shots="$(cd "${2:-$root/docs/shots}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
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
echo "$shots: $(cd "$shots" && ls *.png | tr '\n' ' ')"
