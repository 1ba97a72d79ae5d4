#!/usr/bin/env bash
# Builds the browser game (scripts/web.sh) and plays it in Debian's Chromium through playwright-core from npm,
# the page served on 127.0.0.1 only. The browser keeps its storage in a throwaway profile.
#
#   tests/web/run_browser_checks.sh [NATIVE_BUILD]
#
# NATIVE_BUILD (scripts/test.sh gives build/) holds the game's data and the native game, which made the demo the
# page ships and proves here a game the page recorded; without it they are made in build-web-data/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${1:-}
if [ -n "$native" ]; then
  "$root/scripts/web.sh" --build-only --data "$native"
else
  "$root/scripts/web.sh" --build-only
  native="$root/build-web-data"
fi
"$root/scripts/setup.sh" packages-web-test.txt
command -v npm > /dev/null || { echo "The browser checks need Node.js and npm." >&2; exit 1; }
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser_check.mjs" "$root/build-web/page" "$native/run/parvox"
node "$root/tests/web/touch_check.mjs" "$root/build-web/page"
