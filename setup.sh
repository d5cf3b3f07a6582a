#!/bin/sh
# The way in on a bare Debian machine, where even make may be missing:
#   sh setup.sh run     sh setup.sh test     sh setup.sh TARGET...
# As root it installs make (apt-get update first) and hands over to make, whose targets
# install the rest of what they need; otherwise it prints the one line that installs it all.
set -e
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: make"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq make
  else
    packages=$(sed -n 's/^PACKAGES *[:+]*= *//p' Makefile | tr '\n' ' ' | sed 's/ *$//')
    echo "make is missing. Install it and what the build needs (as root) with:" >&2
    echo "su -c 'apt-get update && apt-get install -y $packages'" >&2
    exit 1
  fi
fi
exec make "$@"
