#!/bin/sh
# Builds the libFuzzer targets with clang, apart from the normal build:
#   fuzz/build.sh [OUTDIR]           (default: build-fuzz beside fuzz/)
# and runs one for a while:
#   OUTDIR/fuzz_bmp -max_total_time=180 OUTDIR/corpus/bmp
# The corpora start from the test pictures and descriptors in tests/data.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${1:-$root/build-fuzz}
mkdir -p "$out/gen/sys"

qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
cxx="clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
inc="-I$root/src -I$out/gen"

build() {
  name=$1
  shift
  echo "fuzz: building $name"
  # shellcheck disable=SC2086
  $cxx $inc $qt_flags -o "$out/$name" "$@" $qt_libs -ljpeg
}

build fuzz_item_line "$here/FuzzItemLine.cpp" "$root/src/skin/ItemLine.cpp" "$root/src/skin/SkinFile.cpp" \
  "$root/src/skin/Bitmap.cpp" "$root/src/skin/Picture.cpp" "$root/src/skin/BmpReader.cpp" \
  "$root/src/skin/JpegReader.cpp" "$root/src/sys/Ini.cpp" "$root/src/sys/AtomicFile.cpp"
build fuzz_ini "$here/FuzzIni.cpp" "$root/src/sys/Ini.cpp" "$root/src/sys/AtomicFile.cpp"
build fuzz_bmp "$here/FuzzBmp.cpp" "$root/src/skin/BmpReader.cpp" "$root/src/skin/Bitmap.cpp" \
  "$root/src/skin/MaskShape.cpp" "$root/src/skin/Picture.cpp" "$root/src/skin/JpegReader.cpp" \
  $(pkg-config --cflags --libs Qt6Gui)
build fuzz_jpeg "$here/FuzzJpeg.cpp" "$root/src/skin/JpegReader.cpp" "$root/src/skin/Bitmap.cpp"
build fuzz_emulator_state "$here/FuzzEmulatorState.cpp" "$root/src/emulator/KeyboardState.cpp" \
  "$root/src/sys/AtomicFile.cpp"
build fuzz_hid_descriptor "$here/FuzzHidDescriptor.cpp" "$root/src/device/HidDescriptor.cpp"
build fuzz_records "$here/FuzzRecords.cpp" "$root/src/keyboard/ProfileRecord.cpp" "$root/src/macro/MacroStore.cpp" \
  "$root/src/macro/MacroFiles.cpp" "$root/src/macro/MacroRecord.cpp" "$root/src/macro/Checksum.cpp" \
  "$root/src/sys/AtomicFile.cpp" "$root/src/sys/Paths.cpp" -DQ905_INSTALLED_DATA_DIR=\"/usr/share/q905\"

images="$root/tests/data/images"
mkdir -p "$out/corpus/bmp" "$out/corpus/jpeg" "$out/corpus/ini" "$out/corpus/item_line" \
  "$out/corpus/hid_descriptor" "$out/corpus/records" "$out/corpus/emulator_state"
cp "$root/tests/data/hid-descriptors"/*.bin "$out/corpus/hid_descriptor/" 2>/dev/null || true
if [ -d "$images" ]; then
  cp "$images"/*.bmp "$out/corpus/bmp/" 2>/dev/null || true
  cp "$images"/*.jpg "$out/corpus/jpeg/" 2>/dev/null || true
fi
cp "$here"/corpus/ini/* "$out/corpus/ini/" 2>/dev/null || true
cp "$here"/corpus/item_line/* "$out/corpus/item_line/" 2>/dev/null || true
echo "fuzz: targets in $out"
