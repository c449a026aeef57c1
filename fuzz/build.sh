#!/bin/sh
# Builds the libFuzzer targets with clang, apart from the normal build:
#   fuzz/build.sh [OUTDIR]           (default: build-fuzz beside fuzz/)
# and runs one for a while:
#   OUTDIR/fuzz_bmp -max_total_time=180 OUTDIR/corpus/bmp
# A profile file is 64861 bytes and a state file about 17 KB, more than
# libFuzzer's default input size, so those two run with a larger one:
#   OUTDIR/fuzz_records -max_len=65536 -max_total_time=180 OUTDIR/corpus/records
#   OUTDIR/fuzz_emulator_state -max_len=32768 -max_total_time=180 OUTDIR/corpus/emulator_state
# The corpora start from the test pictures, descriptors and firmware in
# tests/data, the seeds beside this script (INI, item line, HEX, unlock,
# q905ctl command lines, autostart entries), and profile, macro and state
# files that make_seeds writes with the program's own code.
# The normal build runs every target once on its seeds without libFuzzer
# (tests/fuzz, the FuzzSmoke tests).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build-fuzz}
mkdir -p "$out/gen/sys"

qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
sanitize="address,undefined -fno-sanitize-recover=undefined"
cxx="clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,$sanitize"
inc="-I$root/src -I$out/gen"
data_dir=-DQ905_INSTALLED_DATA_DIR=\"/usr/share/q905\"

# The generated headers and sources the normal build makes with CMake.
version=$(sed -n 's/^project(q905 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
echo "$version" | {
  IFS=. read -r major minor patch tweak
  sed -e "s/@PROJECT_VERSION@/$version/" -e "s/@PROJECT_VERSION_MAJOR@/$major/" \
    -e "s/@PROJECT_VERSION_MINOR@/$minor/" -e "s/@PROJECT_VERSION_PATCH@/$patch/" \
    -e "s/@PROJECT_VERSION_TWEAK@/$tweak/" "$root/src/sys/Version.h.in" >"$out/gen/sys/Version.h"
}
mkdir -p "$out/gen/text" "$out/obj"
rm -f "$out"/obj/*.o
tables=""
for table in english chinese_simplified chinese_traditional portuguese; do
  tables="$tables${table}_data=$root/src/text/tables/$table.txt|"
done
cmake "-DOUTPUT=$out/gen/text/TextTableData.cpp" "-DTABLES=$tables" -P "$root/src/text/EmbedTextTables.cmake"

# The layers under the records, compiled once (instrumented, without
# libFuzzer's main) into one archive, from which the linker takes only the
# objects a program needs.
echo "fuzz: compiling the layers under the records"
export out inc data_dir
export lib_cxx="clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,$sanitize \
  -fsanitize-coverage-ignorelist=$here/coverage-ignore.txt"
export lib_qt_flags="$(pkg-config --cflags Qt6Core Qt6Gui)"
printf '%s\0' "$root"/src/sys/*.cpp "$root"/src/text/*.cpp "$root"/src/device/*.cpp "$root"/src/macro/*.cpp \
  "$root"/src/keyboard/*.cpp "$root"/src/update/*.cpp "$root/src/cli/ProfileStatus.cpp" \
  "$root/src/cli/CliOptions.cpp" "$root/src/cli/Autostart.cpp" "$root/src/emulator/KeyboardState.cpp" \
  "$out/gen/text/TextTableData.cpp" |
  xargs -0 -n 1 -P "$(nproc)" sh -c '
    object="$out/obj/$(basename "$(dirname "$1")")_$(basename "$1" .cpp).o"
    # shellcheck disable=SC2086
    $lib_cxx $inc $lib_qt_flags $data_dir -c "$1" -o "$object"' sh
rm -f "$out/libq905_fuzz.a"
ar rcs "$out/libq905_fuzz.a" "$out"/obj/*.o
lib_libs="$out/libq905_fuzz.a $(pkg-config --libs Qt6Core Qt6Gui)"

build() {
  name=$1
  shift
  echo "fuzz: building $name"
  # shellcheck disable=SC2086
  $cxx $inc $qt_flags -o "$out/$name" "$@" $qt_libs -ljpeg
}

build fuzz_item_line "$here/FuzzItemLine.cpp" "$root/src/skin/ItemLine.cpp" "$root/src/skin/SkinFile.cpp" \
  "$root/src/skin/Bitmap.cpp" "$root/src/skin/Picture.cpp" "$root/src/skin/BmpReader.cpp" \
  "$root/src/skin/JpegReader.cpp" "$root/src/sys/Ini.cpp" "$root/src/sys/AtomicFile.cpp" "$root/src/sys/RegularFile.cpp"
build fuzz_ini "$here/FuzzIni.cpp" "$root/src/sys/Ini.cpp" "$root/src/sys/AtomicFile.cpp" "$root/src/sys/RegularFile.cpp"
build fuzz_bmp "$here/FuzzBmp.cpp" "$root/src/skin/BmpReader.cpp" "$root/src/skin/Bitmap.cpp" \
  "$root/src/skin/MaskShape.cpp" "$root/src/skin/Picture.cpp" "$root/src/skin/JpegReader.cpp" \
  "$root/src/sys/RegularFile.cpp" $(pkg-config --cflags --libs Qt6Gui)
build fuzz_jpeg "$here/FuzzJpeg.cpp" "$root/src/skin/JpegReader.cpp" "$root/src/skin/Bitmap.cpp"
build fuzz_emulator_state "$here/FuzzEmulatorState.cpp" "$root/src/emulator/KeyboardState.cpp" \
  "$root/src/emulator/EmulatedLighting.cpp" "$root/src/sys/AtomicFile.cpp" "$root/src/sys/RegularFile.cpp"
build fuzz_hid_descriptor "$here/FuzzHidDescriptor.cpp" "$root/src/device/HidDescriptor.cpp"
build fuzz_sdk_packets "$here/FuzzSdkPackets.cpp" "$root/src/openrgb/SdkProtocol.cpp"
# shellcheck disable=SC2086
build fuzz_records "$here/FuzzRecords.cpp" $lib_libs
# shellcheck disable=SC2086
build fuzz_hex "$here/FuzzHex.cpp" $lib_libs
# shellcheck disable=SC2086
build fuzz_unlock "$here/FuzzUnlock.cpp" $lib_libs
# shellcheck disable=SC2086
build fuzz_ctl_command_line "$here/FuzzCtlCommandLine.cpp" $lib_libs
# shellcheck disable=SC2086
build fuzz_autostart "$here/FuzzAutostart.cpp" $lib_libs

echo "fuzz: building make_seeds"
# shellcheck disable=SC2086
$lib_cxx $inc $lib_qt_flags -o "$out/make_seeds" "$here/MakeSeeds.cpp" $lib_libs

images="$root/tests/data/images"
mkdir -p "$out/corpus/bmp" "$out/corpus/jpeg" "$out/corpus/ini" "$out/corpus/item_line" \
  "$out/corpus/hid_descriptor" "$out/corpus/records" "$out/corpus/emulator_state" "$out/corpus/hex"
# The descriptors of the hid-recorder files' "R:" lines, as raw seeds.
for f in "$root/tests/data/hid-descriptors"/*.hid; do
  for b in $(sed -n 's/^R: [0-9]* //p' "$f"); do printf "\\$(printf %o "0x$b")"; done \
    > "$out/corpus/hid_descriptor/$(basename "$f" .hid).bin"
done
cp "$root/tests/data/firmware"/*.hex "$out/corpus/hex/" 2>/dev/null || true
for seeds in hex unlock ctl autostart sdk; do
  mkdir -p "$out/corpus/$seeds"
  cp "$here/corpus/$seeds"/* "$out/corpus/$seeds/" 2>/dev/null || true
done
if [ -d "$images" ]; then
  cp "$images"/*.bmp "$out/corpus/bmp/" 2>/dev/null || true
  cp "$images"/*.jpg "$out/corpus/jpeg/" 2>/dev/null || true
fi
cp "$here"/corpus/ini/* "$out/corpus/ini/" 2>/dev/null || true
cp "$here"/corpus/item_line/* "$out/corpus/item_line/" 2>/dev/null || true
"$out/make_seeds" "$out/corpus/records" "$out/corpus/emulator_state"
echo "fuzz: targets in $out"
