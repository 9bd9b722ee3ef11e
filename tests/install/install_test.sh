#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed velmora-cli as a
# new user (a fresh HOME) would start it: the user's program folder is made
# from the installed contents, the desktop's files are where desktops look,
# and a newer install keeps what the user changed.
#   install_test.sh BUILD_DIR CMAKE
set -euo pipefail
build=$1
cmake=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
expect_file() { [ -f "$1" ] || fail "$1 was not installed"; }
expect_in() { # TEXT WHAT FILE-OR-TEXT...
  local needle=$1 what=$2; shift 2
  grep -qF -- "$needle" <<<"$*" || fail "$what: no \"$needle\" in: $*"
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# The executables, the plug-in, the shipped contents and the desktop's files.
for f in bin/Velmora bin/velmora-cli share/velmora/pripony.ext share/velmora/Language/Cestina.lng \
  share/velmora/Kody/funkce_G.txt share/applications/velmora.desktop share/mime/packages/velmora.xml \
  share/icons/hicolor/scalable/apps/velmora.svg; do
  expect_file "$prefix/$f"
done
for n in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${n}x$n/apps/velmora.png
  expect_file "$png"
  # PNG signature and IHDR width and height.
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$n" "$n")" ] || fail "$png is not $n x $n"
done
# The Dialog assistant's cycle pictures, drawn at build time, with their help texts.
[ "$(find "$prefix/share/velmora/image" -name '*.jpg' 2>/dev/null | wc -l)" -gt 0 ] || fail "no cycle picture was installed"
[ "$(find "$prefix/share/velmora/image" -name '*.txt' 2>/dev/null | wc -l)" -gt 0 ] || fail "no cycle help text was installed"
plugin=$(find "$prefix" -name Simdra.so -path '*/velmora/Plugin/*')
[ -n "$plugin" ] || fail "Simdra.so was not installed below a velmora/Plugin folder"
[ -e "$prefix/share/velmora/SetupCNC.ini" ] && fail "a settings file was installed: it belongs to each user"

desktop=$prefix/share/applications/velmora.desktop
# Errors and warnings fail; a hint (such as one more category to add) does not.
if out=$(desktop-file-validate "$desktop" 2>&1); then
  grep -qE '(error|warning):' <<<"$out" && fail "desktop-file-validate: $out"
else
  fail "desktop-file-validate: $out"
fi
expect_in "Exec=$prefix/bin/Velmora %F" "menu entry" "$(cat "$desktop")"
for t in text/x-nc-program application/x-heidenhain-dialog application/x-heidenhain-tool-table; do
  expect_in "$t" "MimeType of the menu entry" "$(grep '^MimeType=' "$desktop")"
done

# The types compile into a MIME database beside the desktop's own, and a file
# manager (GIO) tells NC files from the C headers, Perl tests and NetCDF data
# that share their extensions.
mkdir -p "$tmp/xdg/mime/packages" "$tmp/xdg/home"
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/velmora.xml" "$tmp/xdg/mime/packages/"
out=$(update-mime-database "$tmp/xdg/mime" 2>&1) || fail "update-mime-database rejects velmora.xml: $out"
mkdir "$tmp/files"
cp "$prefix/share/velmora/priklady/ukazka_iso.nc" "$tmp/files/iso.nc"       # Windows-1250, begins with %
printf 'N10 G0 X0 Y0\r\n' >"$tmp/files/plain.nc"
printf '%%\r\nN10 G90\r\n' >"$tmp/files/prog.i"
cp "$prefix/share/velmora/priklady/ukazka_dialog.h" "$tmp/files/dialog.h"
printf '#ifndef A_H\n#define A_H\nint f(void);\n#endif\n' >"$tmp/files/header.h"
cp "$prefix/share/velmora/tool.t" "$tmp/files/tool.t"
cp "$prefix/share/velmora/0000.tnc" "$tmp/files/table.tnc"
printf 'use Test::More;\nok(1);\ndone_testing;\n' >"$tmp/files/perl.t"
while read -r name want; do
  got=$(XDG_DATA_DIRS=$tmp/xdg XDG_DATA_HOME=$tmp/xdg/home gio info -a standard::content-type "$tmp/files/$name" |
    awk '/content-type/ {print $2}')
  [ "$got" = "$want" ] || fail "$name is taken for $got, not $want"
done <<'TABLE'
iso.nc text/x-nc-program
plain.nc text/x-nc-program
prog.i text/x-nc-program
dialog.h application/x-heidenhain-dialog
header.h text/x-chdr
tool.t application/x-heidenhain-tool-table
table.tnc application/x-heidenhain-tool-table
perl.t application/x-perl
TABLE

# A new user starts the installed tool.
home=$tmp/home
mkdir -p "$home"
run() { env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/velmora-cli" --utf8 "$@"; }
user=$home/.local/share/velmora
out=$(run plugins) || fail "velmora-cli plugins: exit $?: $out"
expect_in "Plug-in folder $(dirname "$plugin")/" "plugins" "$out"
expect_in "Simdra.so: 1 procedure(s)" "plugins" "$out"
expect_in "Plug-in folder $user/Plugin/" "plugins" "$out"
cmp -s "$prefix/share/velmora/pripony.ext" "$user/pripony.ext" || fail "the user's folder has no copy of pripony.ext"
[ -d "$user/Plugin" ] || fail "the user's folder has no Plugin/"

# He changes settings and a machine; his settings are read from his folder.
printf '[Editor]\r\nEnterText=X9\r\n' >"$user/SetupCNC.ini"
printf '[Moje fréza]\r\n' >>"$user/stroje.ini"
mine=$(cat "$user/stroje.ini")
out=$(run circle --holes 1) || fail "velmora-cli circle: exit $?"
expect_in "X9 " "circle blocks with the user's block prefix" "$out"

# The same install again, then a newer one that changes two shipped files.
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
run plugins >/dev/null
printf '[Stroj z nove verze]\r\n' >>"$prefix/share/velmora/stroje.ini"
printf 'N10 G0\r\n' >>"$prefix/share/velmora/priklady/ukazka_iso.nc"
run plugins >/dev/null
[ "$(cat "$user/stroje.ini")" = "$mine" ] || fail "the new install overwrote the user's stroje.ini"
expect_in "EnterText=X9" "settings after the new install" "$(cat "$user/SetupCNC.ini")"
cmp -s "$prefix/share/velmora/priklady/ukazka_iso.nc" "$user/priklady/ukazka_iso.nc" ||
  fail "a file the user never changed did not follow the new install"

# A user whose data folder cannot be made: a clear warning, and the tool works on the installed files.
touch "$tmp/notafolder"
out=$(env -u XDG_DATA_HOME HOME="$tmp/notafolder" "$prefix/bin/velmora-cli" --utf8 circle --holes 1 2>&1) ||
  fail "velmora-cli without a user folder: exit $?: $out"
expect_in "cannot prepare the program folder $tmp/notafolder/.local/share/velmora/" "warning" "$out"
expect_in "N1 " "circle blocks with the installed defaults" "$out"

[ "$fails" -eq 0 ] || { echo "$fails check(s) failed"; exit 1; }
echo "install into $prefix: all checks passed"
