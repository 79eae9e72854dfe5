#!/usr/bin/env bash
# A station's first database program as a newcomer builds it: the Release
# build as it is (scripts/test and the ctest entry release_build bring it up
# to date first) installed into a temporary prefix, first_database.c built against
# it with pkg-config alone, the station's MAC registered with
# scripts/line-database, then the program run as the test run's station
# login on a copy of the test run's database (through own_database), from
# another folder, without LD_LIBRARY_PATH.
#
#   run_database_check.sh <source folder> <release build folder>
set -euo pipefail
src=$(cd "$1" && pwd -P)
here=$(cd "$(dirname "$0")" && pwd -P)
admin=${PHONELINE_PG_ADMIN:?run the tests through scripts/test}
if [ ! -f "$2/CMakeCache.txt" ]; then
  echo "first database check: no Release tree in $2: build it with scripts/build-release" >&2
  exit 1
fi
release=$(cd "$2" && pwd -P)

work=$(mktemp -d "${TMPDIR:-/tmp}/phoneline-first-db.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "first database check: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$release" --prefix "$prefix" >/dev/null
unset LD_LIBRARY_PATH
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name dalmire.pc)")
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror "$here/first_database.c" -o "$work/first_database" \
  $(pkg-config --cflags --libs dalmire halden)

mkdir "$work/elsewhere" "$work/tmp"
mac=$(cd "$work/elsewhere" && "$work/first_database" --mac)
PGUSER=$admin "$src/scripts/line-database" station "$PGDATABASE" "$mac" >/dev/null

# The test run's station password; the program reads it from the
# environment, as the README shows.
out=$(cd "$work/elsewhere" && TMPDIR=$work/tmp STATION_PASSWORD=secret "$work/first_database" "$PGUSER" "$PGDATABASE") ||
  fail "first_database failed:"$'\n'"$out"
echo "$out"
for call in getMACId varndb_Connect varndb_getFlashSerialNumber varndb_putFile varndb_getFile varndb_Disconnect; do
  grep -Eq "^$call +0( |$)" <<<"$out" || fail "$call did not answer 0"
done
grep -Eq '^  flash serial number [A-Z]+[0-9]+$' <<<"$out" || fail "no flash serial number printed"
grep -q 'the file stored, byte for byte' <<<"$out" || fail "the fetched file is not the stored one"
left=$(find "$work/tmp" "$work/elsewhere" -mindepth 1)
[ -z "$left" ] || fail "the program left files behind: $left"
