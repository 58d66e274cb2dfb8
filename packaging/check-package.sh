#!/usr/bin/env bash
# Builds the Debian packages from a built tree, unpacks them into a scratch root and
# checks the installed program: it answers --version, and the help file lies where the
# program looks for it (beside the program file).
set -euo pipefail
build=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
program_deb=$(ls "$scratch"/out/sorvana-fraesen_*.deb)
demo_deb=$(ls "$scratch"/out/sorvana-fraesen-demo_*.deb)

depends=$(dpkg-deb -f "$program_deb" Depends)
[[ "$depends" == *qt6-translations-l10n* ]] || fail "no dependency on the German Qt translations: $depends"
[[ "$depends" == *libqt6widgets6* ]] || fail "no dependency on the Qt libraries: $depends"
[[ "$(dpkg-deb -f "$demo_deb" Description)" == DEMO* ]] || fail "the demo package does not say it is a demo"

root="$scratch/root"
dpkg-deb -x "$program_deb" "$root"
dpkg-deb -x "$demo_deb" "$root"

version=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/sorvana-fraesen" --version)
[[ "$version" == *"1.0.113.0"* ]] || fail "--version printed: $version"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/sorvana-fraesen" --help | grep -q -- "--program-folder" ||
  fail "--help does not name --program-folder"

[ -x "$root/usr/lib/sorvana-fraesen/sorvana-fraesen" ] || fail "program missing"
[ -f "$root/usr/lib/sorvana-fraesen/Sorvana Fräsen Hilfe Version 15.chm" ] || fail "help file not beside the program"
[ -f "$root/usr/share/applications/sorvana-fraesen.desktop" ] || fail "desktop entry missing"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/sorvana-fraesen.svg" ] || fail "icon missing"
grep -q "VERSIONINFO ProductVersion=" "$root/usr/lib/sorvana-fraesen/demo/libkelvrin.so" ||
  fail "demo library without version tag"
[ -x "$root/usr/lib/sorvana-fraesen/demo/velmora-sim" ] || fail "box simulator missing"
if dpkg-deb -c "$program_deb" | grep -q -e libkelvrin -e velmora-sim; then
  fail "simulators in the program package"
fi
echo "1 passed, 0 failed"
