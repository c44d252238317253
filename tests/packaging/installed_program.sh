#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed tarvo-cli with an empty
# program folder and no source tree in sight: the folder is seeded from PREFIX/share/tarvo.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log"
# A file only the installed data folder has, to tell it from the source tree's data/.
echo "installerad" > "$prefix/share/tarvo/Installerad.txt"

home=$work/home
mkdir "$home"
out=$(env -u TARVO_DATA_DIR TARVO_HOME="$home" "$prefix/bin/tarvo-cli" lookup SM5ABC)
fail() { echo "FAIL: $*"; exit 1; }
grep -q "Sweden" <<<"$out" || fail "lookup gave: $out"
for f in Installerad.txt prefix.lst master.dta IniFiles/mt_main.ini Images/NEuropa.gif; do
  [ -f "$home/$f" ] || fail "$f not seeded into the program folder"
done
for d in Loggar Profiles Reports Skins Help; do
  [ -d "$home/$d" ] || fail "$d not made in the program folder"
done

for f in bin/tarvo bin/tarvo-cli bin/tarvo-telnet \
         share/applications/se.tarvo.Tarvo.desktop share/metainfo/se.tarvo.Tarvo.metainfo.xml \
         share/icons/hicolor/scalable/apps/se.tarvo.Tarvo.svg \
         share/icons/hicolor/48x48/apps/se.tarvo.Tarvo.png \
         share/bash-completion/completions/tarvo-cli share/doc/tarvo/copyright; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
for page in tarvo tarvo-cli tarvo-telnet; do
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH \"$page\" \"1\"" ||
    fail "$page.1.gz is no manual page"
done
echo "installed into $prefix and seeded $home from share/tarvo"
