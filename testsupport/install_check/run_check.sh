#!/usr/bin/env bash
# The installed tree as a line's test programs meet it. Installs the Release
# build as it is (built by scripts/build-release: scripts/test and the ctest
# entry release_build bring it up to date first) into a temporary prefix,
# then:
#   - nothing installed names the source or the build tree, and no test
#     binary, test server or fixture is installed;
#   - an outside program in C, built with pkg-config alone, and one in C++,
#     built with CMake's find_package, each open a simulated phone, write an
#     IMEI and read it back, run from another folder without LD_LIBRARY_PATH;
#   - the installed operator program starts (headless) with its panel.
#
#   run_check.sh <source folder> <release build folder>
set -euo pipefail
src=$(cd "$1" && pwd -P)
here=$(cd "$(dirname "$0")" && pwd -P)
if [ ! -f "$2/CMakeCache.txt" ]; then
  echo "install check: no Release tree in $2: build it with scripts/build-release" >&2
  exit 1
fi
release=$(cd "$2" && pwd -P)

work=$(mktemp -d "${TMPDIR:-/tmp}/phoneline-install.XXXXXX")
station_pid=""
cleanup() {
  [ -z "$station_pid" ] || kill "$station_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "install check: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$release" --prefix "$prefix" >/dev/null
unset LD_LIBRARY_PATH
echo "installed: $(find "$prefix" -type f | wc -l) files"

if refs=$(grep -rlF -e "$src" -e "$release" "$prefix"); then
  fail "these installed files name the source or build tree:"$'\n'"$refs"
fi
[ "$(ls "$prefix/bin")" = tamsel ] || fail "bin/ holds more than the operator program: $(ls "$prefix/bin")"
extra=$(find "$prefix" -iname '*test*' -o -iname '*fixture*' -o -iname '*server*' -o -iname '*.a')
[ -z "$extra" ] || fail "test files installed:"$'\n'"$extra"

elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
# run <program> <IMEI>: from another folder; the program prints what it read.
run() {
  local out
  out=$(cd "$elsewhere" && "$1" "$2") || fail "$1 failed: $out"
  [ "$out" = "IMEI $2" ] || fail "$1 printed '$out', not 'IMEI $2'"
  echo "$(basename "$1"): $out"
}

# C with pkg-config alone.
pc=$(find "$prefix" -name tessel.pc)
[ -n "$pc" ] || fail "no tessel.pc installed"
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs tessel)
cc -std=c11 -Wall -Wextra -Werror "$here/imei.c" -o "$work/imei_c" $flags
run "$work/imei_c" 490154203237518

# C++ with find_package.
cmake -S "$here/cxx" -B "$work/cxx" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/cxx" >/dev/null
run "$work/cxx/imei_cxx" 354066100000009

# The operator program, headless: its first line comes once the panel file
# was loaded from its installed place.
exec {station}< <(cd "$elsewhere" && exec "$prefix/bin/tamsel" </dev/null 2>"$work/tamsel.err")
station_pid=$!
line=""
read -r -t 60 -u "$station" line || true
[[ $line == "Tamsel runs headless"* ]] || fail "tamsel did not start: '$line' $(cat "$work/tamsel.err")"
echo "tamsel: $line"
