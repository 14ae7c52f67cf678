#!/bin/bash
# tools/debian-packages on a machine where tmux is missing (a PATH without
# it) and apt-get is a stand-in that records how it is called: it installs
# only what is missing, after an update; with everything there it does
# nothing at all; and it refuses an unknown argument. With "web" it adds the
# tools of the web page and its browser test, each only when its command is
# missing: an npm that came with a Node.js from elsewhere is never replaced
# by Debian's, which would conflict with it.
set -u
SRC=${1:?usage: $0 source-dir}
TMP=$(mktemp -d "${TMPDIR:-/tmp}/kestra-packages.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL [test_debian_packages]: $*" >&2; exit 1; }

mkdir "$TMP/bin"
# Links to the tools the script uses; the stand-ins below are files of their
# own, never written through a link.
for tool in bash env g++ cmake make pkg-config; do
  ln -s "$(command -v "$tool")" "$TMP/bin/$tool" || fail "no $tool on this machine"
done
[ ! -e "$TMP/bin/apt-get" ] && [ ! -e "$TMP/bin/id" ] || fail "stand-in names already taken"
cat >"$TMP/bin/apt-get" <<STUB
#!$(command -v bash)
echo "apt-get \$*" >>"$TMP/apt.log"
STUB
chmod +x "$TMP/bin/apt-get"
# A root shell, so that no sudo is asked for.
cat >"$TMP/bin/id" <<STUB
#!$(command -v bash)
echo 0
STUB
chmod +x "$TMP/bin/id"

PATH="$TMP/bin" bash "$SRC/tools/debian-packages" tests >"$TMP/out" 2>&1 ||
  fail "it failed: $(cat "$TMP/out")"
[ "$(sed -n 1p "$TMP/apt.log")" = "apt-get update -qq" ] || fail "no update first: $(cat "$TMP/apt.log")"
install=$(sed -n 2p "$TMP/apt.log")
case "$install" in
  "apt-get install -y -qq "*tmux*) ;;
  *) fail "tmux was not installed: $install" ;;
esac
for present in g++ cmake make; do
  grep -qw -- "$present" <<<"${install#apt-get install -y -qq}" && fail "$present is there, but was installed"
done
grep -q "installing .*tmux" "$TMP/out" || fail "it did not say what it installs"

# The program alone needs no tmux: nothing to install, nothing printed.
rm -f "$TMP/apt.log"
if [ -f /usr/include/readstat.h ]; then
  out=$(PATH="$TMP/bin" bash "$SRC/tools/debian-packages" 2>&1) || fail "it failed: $out"
  [ -z "$out" ] || fail "it printed: $out"
  [ ! -e "$TMP/apt.log" ] || fail "apt-get was called: $(cat "$TMP/apt.log")"
fi

# The packages the last run asked apt-get to install, one a line.
installed() { sed -n 2p "$TMP/apt.log" | sed 's/^apt-get install -y -qq //' | tr ' ' '\n'; }
web_tools=(emscripten nodejs npm python3 chromium chromium-driver)

# "web" on a machine without any of the web's tools: every one is installed.
rm -f "$TMP/apt.log"
PATH="$TMP/bin" bash "$SRC/tools/debian-packages" tests web >"$TMP/out" 2>&1 ||
  fail "web failed: $(cat "$TMP/out")"
for package in "${web_tools[@]}" tmux; do
  installed | grep -qx -- "$package" || fail "web did not install $package: $(installed | xargs)"
done

# Node.js from elsewhere, with its own npm (stand-ins on the PATH): neither
# nodejs nor npm is installed, the rest of the web's tools are.
mkdir "$TMP/node"
for tool in node npm; do
  printf '#!%s\n' "$(command -v bash)" >"$TMP/node/$tool"
  chmod +x "$TMP/node/$tool"
done
rm -f "$TMP/apt.log"
PATH="$TMP/node:$TMP/bin" bash "$SRC/tools/debian-packages" web >"$TMP/out" 2>&1 ||
  fail "web with Node.js there failed: $(cat "$TMP/out")"
for package in nodejs npm; do
  installed | grep -qx -- "$package" && fail "$package was installed over the one there: $(installed | xargs)"
done
for package in emscripten chromium chromium-driver; do
  installed | grep -qx -- "$package" || fail "web did not install $package: $(installed | xargs)"
done

# Every tool of the web there: nothing more to install for it.
for tool in emcc python3 chromium chromedriver; do
  printf '#!%s\n' "$(command -v bash)" >"$TMP/node/$tool"
  chmod +x "$TMP/node/$tool"
done
rm -f "$TMP/apt.log"
PATH="$TMP/node:$TMP/bin" bash "$SRC/tools/debian-packages" web >"$TMP/out" 2>&1 ||
  fail "web with everything there failed: $(cat "$TMP/out")"
if [ -e "$TMP/apt.log" ]; then
  for package in "${web_tools[@]}"; do
    installed | grep -qx -- "$package" && fail "$package is there, but was installed"
  done
fi

for bad in everything "web everything"; do
  # shellcheck disable=SC2086 # the words are meant to split
  PATH="$TMP/bin" bash "$SRC/tools/debian-packages" $bad >/dev/null 2>&1
  [ $? = 2 ] || fail "the argument(s) \"$bad\" were not refused with code 2"
done
echo "PASS [test_debian_packages]"
