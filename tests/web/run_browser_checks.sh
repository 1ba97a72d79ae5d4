#!/usr/bin/env bash
# Builds the browser game (scripts/web.sh) and plays it in Debian's Chromium through playwright-core from npm,
# the page served on 127.0.0.1 only. The browser keeps its storage in a throwaway profile.
#
#   tests/web/run_browser_checks.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/web.sh" --build-only
"$root/scripts/setup.sh" packages-web-test.txt
command -v npm > /dev/null || { echo "The browser checks need Node.js and npm." >&2; exit 1; }
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser_check.mjs" "$root/build-web/page"
node "$root/tests/web/touch_check.mjs" "$root/build-web/page"
