#!/bin/bash
# The browser tests of the web pages: brings the web build folder up to date
# (configuring it with emscripten if it is new), then drives the terminal page
# (browser_test.cjs) and the maker page (maker_test.cjs) in headless Chromium. Skipped, with the reason, when a tool
# it needs is missing.
#
# Usage: run_browser_test.sh SOURCE-DIR WEB-BUILD-DIR path/to/kestra
set -u
SRC=${1:?source folder}
WEB_BUILD=${2:?web build folder}
KESTRA=${3:?the terminal program}
SKIP=77

missing=()
for tool in emcc emcmake node npm python3 chromium pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the browser test needs ${missing[*]}" \
    "(Debian: tools/debian-packages web installs them)."
  exit $SKIP
fi

# The configure log stays inside the web build folder.
if [ ! -f "$WEB_BUILD/CMakeCache.txt" ]; then
  mkdir -p "$WEB_BUILD" || { echo "FAIL: cannot make the web build folder $WEB_BUILD"; exit 1; }
  emcmake cmake -S "$SRC" -B "$WEB_BUILD" >"$WEB_BUILD/configure.log" 2>&1 ||
    { cat "$WEB_BUILD/configure.log"; echo "FAIL: the web build could not be configured"; exit 1; }
fi
cmake --build "$WEB_BUILD" -j 4 || { echo "FAIL: the web build failed"; exit 1; }

status=0
for script in browser_test.cjs maker_test.cjs; do
  node "$SRC/tests/web/$script" --site "$WEB_BUILD/site" --kestra "$KESTRA" \
    --node-modules "$WEB_BUILD/npm/node_modules" --chromium "$(command -v chromium)" || status=1
done
exit $status
