#!/bin/sh
# The wall built out of tree on the installed Lintel, as a door author builds it: the test
# build's Development files installed into a scratch DESTDIR, examples/wall built against them
# with find_package(Lintel) and with pkg-config, and each build's door called end to end by the
# wall's own call tests (the test binary's WallFolder cases, run on that door); and the
# guide's minimal door, built with pkg-config and called by the GuideDoor test, and the guide's
# scripted test, built with pkg-config and run.
# Usage: check_installed.sh BUILD_DIR SOURCE_DIR CXX TEST_BINARY
set -eu
build=$1 source=$2 cxx=$3 tests=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "wall-install-check: $*" >&2; exit 1; }

prefix=/usr/local
stage=$scratch/stage
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --component Development >/dev/null ||
  fail "cmake --install failed"
root=$stage$prefix

calls() {
  LINTEL_WALL_UNDER_TEST="$1" "$tests" --gtest_filter='WallFolder.*' >"$scratch/calls.log" 2>&1 ||
    { cat "$scratch/calls.log" >&2; fail "the calls of $1 failed"; }
}

cmake -S "$source/examples/wall" -B "$scratch/by-cmake" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$root" >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; fail "find_package(Lintel) configure failed"; }
cmake --build "$scratch/by-cmake" >"$scratch/build.log" 2>&1 ||
  { cat "$scratch/build.log" >&2; fail "the find_package(Lintel) build failed"; }
calls "$scratch/by-cmake/lintel-wall"

flags=$(PKG_CONFIG_PATH="$root/lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage" \
  pkg-config --cflags --libs lintel) || fail "pkg-config --cflags --libs lintel"
mkdir "$scratch/by-pkg-config"
# shellcheck disable=SC2086 # the flags are words
"$cxx" -o "$scratch/by-pkg-config/lintel-wall" "$source"/examples/wall/*.cpp $flags ||
  fail "the pkg-config build failed (flags: $flags)"
calls "$scratch/by-pkg-config/lintel-wall"

# The guide's minimal door (docs/lintel.md, as the build copied it out) the same way, and called.
# shellcheck disable=SC2086
"$cxx" -o "$scratch/hello-door" "$build/guide_door/hello_door.cpp" $flags ||
  fail "the guide's door does not build on the installed Lintel (flags: $flags)"
LINTEL_GUIDE_DOOR_UNDER_TEST="$scratch/hello-door" "$tests" --gtest_filter='GuideDoor.*' \
  >"$scratch/guide.log" 2>&1 || { cat "$scratch/guide.log" >&2; fail "the guide's door failed"; }
# shellcheck disable=SC2086
"$cxx" -o "$scratch/hello-door-test" "$build/guide_door/hello_door_test.cpp" $flags ||
  fail "the guide's scripted test does not build on the installed Lintel (flags: $flags)"
"$scratch/hello-door-test" || fail "the guide's scripted test failed on the installed Lintel"
echo "wall-install-check: the wall (find_package, pkg-config), the guide's door and test: fine"
