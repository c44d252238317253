#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what is in it and what lintian says.
set -euo pipefail
build=$1
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is missing (apt install dpkg-dev lintian)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/tarvo_*_*.deb)
[[ $(basename "$deb") =~ ^tarvo_[0-9.]+_[a-z0-9]+\.deb$ ]] || fail "package named $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/tarvo ./usr/bin/tarvo-cli ./usr/bin/tarvo-telnet \
         ./usr/share/tarvo/prefix.lst ./usr/share/tarvo/Images/NEuropa.gif \
         ./usr/share/applications/se.tarvo.Tarvo.desktop \
         ./usr/share/icons/hicolor/scalable/apps/se.tarvo.Tarvo.svg \
         ./usr/share/icons/hicolor/256x256/apps/se.tarvo.Tarvo.png \
         ./usr/share/metainfo/se.tarvo.Tarvo.metainfo.xml \
         ./usr/share/man/man1/tarvo.1.gz ./usr/share/man/man1/tarvo-cli.1.gz \
         ./usr/share/bash-completion/completions/tarvo-cli \
         ./usr/share/doc/tarvo/copyright ./usr/share/doc/tarvo/changelog.gz; do
  grep -qxF "$f" <<<"$contents" || fail "$f not in the package"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvo ] || fail "Package: $(field Package)"
[ "$(field Section)" = hamradio ] || fail "Section: $(field Section)"
grep -q "libhamlib-utils" <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"
# Computed from the binaries, not written by hand.
grep -q "libqt6widgets6" <<<"$(field Depends)" || fail "Depends: $(field Depends)"
grep -q "libnova" <<<"$(field Depends)" || fail "Depends: $(field Depends)"

status=0
lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || status=$?
[ $status -le 1 ] || { cat "$work/lintian.log"; fail "lintian did not run ($status)"; }
if grep -q "^E:" "$work/lintian.log"; then
  cat "$work/lintian.log"
  fail "lintian reports errors"
fi
echo "$(basename "$deb"): contents, fields and lintian fine"
