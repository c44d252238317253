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
# The desktop entry's Exec line, run as the menu runs it, starts the program and keeps it
# running (offscreen here; timeout's 124 means it was still up).
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/se.tarvo.Tarvo.desktop")
status=0
env -u TARVO_DATA_DIR PATH="$prefix/bin:$PATH" TARVO_HOME="$work/menu-home" \
  QT_QPA_PLATFORM=offscreen timeout 5 $exec_line > "$work/menu.log" 2>&1 || status=$?
[ $status -eq 124 ] || { cat "$work/menu.log"; fail "'$exec_line' ended with $status"; }
[ -f "$work/menu-home/IniFiles/mt_main.ini" ] || fail "'$exec_line' made no program folder"

echo "installed into $prefix and seeded $home from share/tarvo"
