#!/bin/sh
# The installed Lintel from a door author's side: the test build's Development files installed
# into a scratch DESTDIR, then tests/install's door built out of tree against them twice, with
# find_package(Lintel) and with pkg-config, and each door run once (--version and a LOCAL call),
# with its scripted test on the installed fakes.
# Usage: check.sh BUILD_DIR SOURCE_DIR CXX VERSION
set -eu
build=$1 source=$2 cxx=$3 version=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install-check: $*" >&2; exit 1; }

prefix=/usr/local
stage=$scratch/stage
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --component Development >/dev/null ||
  fail "cmake --install failed"
root=$stage$prefix

# The door answers --version and runs a LOCAL call to its end (no terminal: no sysop screen).
runs() {
  "$1" --version | grep -q "^lintel-consumer $version\$" || fail "$1 --version"
  (cd "$scratch" && "$1" LOCAL </dev/null >/dev/null 2>&1) || fail "$1 LOCAL ended with $?"
}

cmake -S "$source/tests/install" -B "$scratch/by-cmake" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$root" >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; fail "find_package(Lintel) configure failed"; }
cmake --build "$scratch/by-cmake" >"$scratch/build.log" 2>&1 ||
  { cat "$scratch/build.log" >&2; fail "the find_package(Lintel) build failed"; }
runs "$scratch/by-cmake/lintel-consumer"
"$scratch/by-cmake/lintel-consumer-test" || fail "the find_package(Lintel) scripted test failed"

flags=$(PKG_CONFIG_PATH="$root/lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage" \
  pkg-config --cflags --libs lintel) || fail "pkg-config --cflags --libs lintel"
# shellcheck disable=SC2086 # the flags are words
"$cxx" -o "$scratch/by-pkg-config" "$source/tests/install/main.cpp" $flags ||
  fail "the pkg-config build failed (flags: $flags)"
runs "$scratch/by-pkg-config"
# shellcheck disable=SC2086
"$cxx" -o "$scratch/by-pkg-config-test" "$source/tests/install/scripted_test.cpp" $flags ||
  fail "the pkg-config build of the scripted test failed (flags: $flags)"
"$scratch/by-pkg-config-test" || fail "the pkg-config scripted test failed"
echo "install-check: find_package(Lintel) and pkg-config builds and scripted tests run: fine"
