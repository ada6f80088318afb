#!/bin/sh
# Installs the Debian 12 packages that building, testing and running Quorlex need.
# Does nothing when they are all present; needs root otherwise.
set -e
PACKAGES="g++ cmake ninja-build make pkg-config libgtest-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev xvfb xauth fonts-dejavu-core
libreoffice-calc libreoffice-dev libzip-dev clang-14 libclang-rt-14-dev
dpkg-dev desktop-file-utils shared-mime-info"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing" >&2
  echo "Run as root (or: sudo apt-get install$missing)" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
