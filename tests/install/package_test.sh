#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it in a build folder: its
# dependencies come from the libraries the programs link, and its files lie
# where the desktop and the installed Velmora look for them.
#   package_test.sh BUILD_DIR CPACK
set -euo pipefail
build=$1
cpack=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

(cd "$build" && "$cpack" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/velmora_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"

# Every library that the executables and the plug-in load comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, one a line (versions and alternatives dropped).
names=$(sed 's/([^)]*)//g; s/ //g' <<<"$depends" | tr ',|' '\n\n')
dpkg-deb -x "$deb" "$tmp/root"
for elf in "$tmp"/root/usr/bin/* $(find "$tmp/root/usr/lib" -name '*.so'); do
  for lib in $(objdump -p "$elf" | awk '$1 == "NEEDED" {print $2}'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l && p == "" {p = $NF} END {print p}')
    [ -n "$path" ] || { fail "$(basename "$elf") needs $lib, which this system does not have"; continue; }
    # dpkg knows a library by the path its package ships, before or behind the /lib link.
    pkg=$({ dpkg -S "$path" || dpkg -S "$(readlink -f "$path")"; } 2>/dev/null | head -1 | cut -d: -f1 || true)
    [ -n "$pkg" ] || { fail "no package holds $path"; continue; }
    grep -qxF "$pkg" <<<"$names" || fail "$(basename "$elf") needs $lib of $pkg, which Depends lacks: $depends"
  done
done
# The main ones by name, so that an empty list cannot pass.
for p in libc6 libqt6widgets6 libqscintilla2-qt6-15 libqt6serialport6; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/Velmora ./usr/bin/velmora-cli ./usr/share/velmora/pripony.ext \
  ./usr/share/applications/velmora.desktop ./usr/share/mime/packages/velmora.xml \
  ./usr/share/icons/hicolor/48x48/apps/velmora.png ./usr/share/icons/hicolor/scalable/apps/velmora.svg; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
grep -qE '^\./usr/lib/(.*/)?velmora/Plugin/Simdra\.so$' <<<"$files" || fail "Simdra.so is not in the package"
grep -qE '^\./(home|tmp|root)/' <<<"$files" && fail "the package holds files of the build machine"

desktop=$tmp/root/usr/share/applications/velmora.desktop
grep -qxF 'Exec=/usr/bin/Velmora %F' "$desktop" || fail "menu entry: $(grep ^Exec "$desktop")"
# Errors and warnings fail; a hint (such as one more category to add) does not.
if out=$(desktop-file-validate "$desktop" 2>&1); then
  grep -qE '(error|warning):' <<<"$out" && fail "desktop-file-validate: $out"
else
  fail "desktop-file-validate: $out"
fi
# Stripped: the package carries no debugging information.
file -L "$tmp/root/usr/bin/Velmora" | grep -q "not stripped" && fail "Velmora is not stripped"

[ "$fails" -eq 0 ] || { echo "$fails check(s) failed"; exit 1; }
echo "$(basename "$deb"): all checks passed"
