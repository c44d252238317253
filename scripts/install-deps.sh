#!/usr/bin/env bash
# Installs the Debian packages Tarvo needs to build, run and test.
# Idempotent: returns at once when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format ccache
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-charts-dev
  qtkeychain-qt6-dev libqt6svg6 gnome-keyring dbus-daemon
  libnova-dev libcurl4-openssl-dev libsndfile1-dev libhamlib-dev libhamlib-utils
  libpulse-dev pulseaudio pulseaudio-utils pavucontrol
  libgl1-mesa-dev libxkbcommon-dev hamradio-files libxml2-utils python3-dbf
  googletest libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  xvfb xauth xdotool imagemagick nodejs
)
# npm for the independent ADIF reader of the tests, unless a node installation brings one.
command -v npm >/dev/null || packages+=(npm)
# The mail tests' local SMTP server and its self-signed certificate.
packages+=(python3-aiosmtpd openssl)
# Qt's Swedish texts for its standard dialogs; the font tools and a font for the font tests.
packages+=(qt6-translations-l10n fontconfig fonts-dejavu-core)
# The manual pages, the Debian package and the checks of its desktop and AppStream files.
packages+=(scdoc dpkg-dev fakeroot lintian desktop-file-utils appstream)
# The printed sheets' and reports' tests read their PDFs' text.
packages+=(poppler-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
