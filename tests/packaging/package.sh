#!/bin/sh
# Builds the Debian package as "scripts/dev package" does, into OUT, and
# checks it as a packager would: lintian clean at warning level, hardened
# programs, a debug symbols package, compressed manual pages, the README in
# the documentation folder, nothing of the tests in it, and a q905ctl that
# runs from the unpacked tree.
#   package.sh SOURCE OUT
# Exits 77 (skipped) when the Debian packaging tools are missing.
set -eu
source=$1
out=$(realpath -m "$2")

for tool in dpkg-buildpackage dh lintian readelf; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done

fail() { echo "FAIL: $*"; status=1; }
status=0

rm -rf "$out"
BUILD="$out" "$source/scripts/dev" package > "$out.log" 2>&1 || { tail -40 "$out.log"; echo "FAIL: the package build failed (log: $out.log)"; exit 1; }
deb=$(ls "$out"/package/q905_*.deb)
changes=$(ls "$out"/package/q905_*.changes)
ls "$out"/package/q905-dbgsym_*.deb >/dev/null 2>&1 || fail "no debug symbols package"

# Warnings and errors fail; the pedantic and informational tags are shown.
lintian --fail-on error,warning --display-info --pedantic "$changes" || fail "lintian"

root="$out/root"
dpkg-deb -x "$deb" "$root"
for program in q905 q905ctl; do
  binary="$root/usr/bin/$program"
  readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not linked with BIND_NOW"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
  readelf -h "$binary" | grep -q 'DYN ' || fail "$program is not position independent"
  readelf --dyn-syms -W "$binary" | grep -q __stack_chk_fail || fail "$program is built without the stack protector"
  readelf --dyn-syms -W "$binary" | grep -q '__[a-z]*_chk' || fail "$program is built without fortify"
  readelf -S -W "$binary" | grep -q '\.debug_info' && fail "$program is not stripped"
done
[ "$(ls "$root/usr/bin")" = "$(printf 'q905\nq905ctl')" ] || fail "usr/bin holds more than the two programs: $(ls "$root/usr/bin")"
find "$root" -name '*test*' | grep -q . && fail "test files in the package: $(find "$root" -name '*test*')"
for page in q905 q905ctl; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "manual page $page.1 is not compressed"
done
[ -f "$root/usr/share/doc/q905/README.md.gz" ] || [ -f "$root/usr/share/doc/q905/README.md" ] || fail "no README in /usr/share/doc/q905"
[ -f "$root/usr/share/doc/q905/copyright" ] || fail "no copyright file"
rules=$(pkg-config --variable=udevdir udev 2>/dev/null || echo /lib/udev)
[ -f "$root$rules/rules.d/70-q905.rules" ] || fail "the udev rule is not in $rules/rules.d"

home="$out/home"
mkdir -p "$home"
HOME="$home" XDG_CONFIG_HOME="$home/config" "$root/usr/bin/q905ctl" --emulate status | grep -q '^device: ' ||
  fail "q905ctl from the unpacked package does not run"

[ "$status" -eq 0 ] && echo "package: $deb passes"
exit "$status"
