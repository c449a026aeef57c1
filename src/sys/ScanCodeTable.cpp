// The scan-code table: standard PC set-1 layout, names as the program shows
// them, usages from the HID keyboard and consumer pages.

#include "sys/KeyNames.h"

#include <string_view>

namespace q905 {
namespace {

// Unscoped, so the entries can say Plain without a prefix. The values are 0, 1 and 2, not the
// KeyVariant constants: a Slot converts silently to int, but Extended passed as a variant would be
// 1 instead of 0x100.
enum Slot { Plain, Extended, Multimedia };

// One line of the flat list that MakeTable spreads over the rows. For example {0x1C, Extended,
// "NPAD Enter", 0x58} becomes the extended pair of row 0x1C, beside the plain "Enter" from its own
// entry. The braces fill the fields by position, so their order here must match the list.
struct Entry {
  // Index of the row. The type can hold values up to 255 but the table ends at 127, so MakeTable
  // checks the range.
  uint8_t scanCode;
  // Tells apart keys that share a scan code: 0x10 is "Q" in the plain slot and "Prev Track" in the
  // multimedia slot.
  Slot slot;
  // Points to a string literal, which lives for the whole run, so the table can keep the bare
  // pointer.
  const char* name;
  // Unique only together with the slot's usage page: 0xE2 is "L-ALT" as a keyboard usage and
  // "Mute" as a consumer usage. Consumer usages such as 0x192 need more than eight bits.
  // ConsumerUsageFlag is not included here.
  uint16_t usage;
};

// Listed by scan code; the order within the list does not matter because
// every (code, slot) appears once, which MakeTable checks.
constexpr Entry Entries[] = {
    {0x01, Plain, "Esc", 0x29},
    {0x02, Plain, "1", 0x1E},
    {0x03, Plain, "2", 0x1F},
    {0x04, Plain, "3", 0x20},
    {0x05, Plain, "4", 0x21},
    {0x06, Plain, "5", 0x22},
    {0x07, Plain, "6", 0x23},
    {0x08, Plain, "7", 0x24},
    {0x09, Plain, "8", 0x25},
    {0x0A, Plain, "9", 0x26},
    {0x0B, Plain, "0", 0x27},
    {0x0C, Plain, "-_", 0x2D},
    {0x0D, Plain, "=+", 0x2E},
    {0x0E, Plain, "Backspace", 0x2A},
    {0x0F, Plain, "TAB", 0x2B},
    {0x10, Plain, "Q", 0x14},
    {0x10, Multimedia, "Prev Track", 0xB6},
    {0x11, Plain, "W", 0x1A},
    {0x12, Plain, "E", 0x08},
    {0x13, Plain, "R", 0x15},
    {0x14, Plain, "T", 0x17},
    {0x15, Plain, "Y", 0x1C},
    {0x16, Plain, "U", 0x18},
    {0x17, Plain, "I", 0x0C},
    {0x18, Plain, "O", 0x12},
    {0x19, Plain, "P", 0x13},
    {0x19, Multimedia, "Next Track", 0xB5},
    {0x1A, Plain, "[{", 0x2F},
    {0x1B, Plain, "]}", 0x30},
    {0x1C, Plain, "Enter", 0x28},
    {0x1C, Extended, "NPAD Enter", 0x58},
    {0x1D, Plain, "L-CTRL", 0xE0},
    {0x1D, Extended, "R-CTRL", 0xE4},
    {0x1E, Plain, "A", 0x04},
    {0x1F, Plain, "S", 0x16},
    {0x20, Plain, "D", 0x07},
    {0x20, Multimedia, "Mute", 0xE2},
    {0x21, Plain, "F", 0x09},
    {0x21, Multimedia, "Calculator", 0x192},
    {0x22, Plain, "G", 0x0A},
    {0x22, Multimedia, "Play/Pause", 0xCD},
    {0x23, Plain, "H", 0x0B},
    {0x24, Plain, "J", 0x0D},
    {0x24, Multimedia, "Stop", 0xB7},
    {0x25, Plain, "K", 0x0E},
    {0x26, Plain, "L", 0x0F},
    {0x27, Plain, ";:", 0x33},
    {0x28, Plain, "'\"", 0x34},
    {0x29, Plain, "`~", 0x35},
    {0x2A, Plain, "L-SHIFT", 0xE1},
    {0x2B, Plain, "\\|", 0x31},
    {0x2C, Plain, "Z", 0x1D},
    {0x2D, Plain, "X", 0x1B},
    {0x2E, Plain, "C", 0x06},
    {0x2E, Multimedia, "Volume-", 0xEA},
    {0x2F, Plain, "V", 0x19},
    {0x30, Plain, "B", 0x05},
    {0x30, Multimedia, "Volume+", 0xE9},
    {0x31, Plain, "N", 0x11},
    {0x32, Plain, "M", 0x10},
    {0x32, Multimedia, "WWW Home", 0x223},
    {0x33, Plain, ",<", 0x36},
    {0x34, Plain, ".>", 0x37},
    {0x35, Plain, "/?", 0x38},
    {0x35, Extended, "NPAD /", 0x54},
    {0x36, Extended, "R-SHIFT", 0xE5},
    {0x37, Plain, "NPAD *", 0x55},
    {0x37, Extended, "PrintScreen", 0x46},
    {0x38, Plain, "L-ALT", 0xE2},
    {0x38, Extended, "R-ALT", 0xE6},
    {0x39, Plain, "Spacebar", 0x2C},
    {0x3A, Plain, "CapsLock", 0x39},
    {0x3B, Plain, "F1", 0x3A},
    {0x3C, Plain, "F2", 0x3B},
    {0x3D, Plain, "F3", 0x3C},
    {0x3E, Plain, "F4", 0x3D},
    {0x3F, Plain, "F5", 0x3E},
    {0x40, Plain, "F6", 0x3F},
    {0x41, Plain, "F7", 0x40},
    {0x42, Plain, "F8", 0x41},
    {0x43, Plain, "F9", 0x42},
    {0x44, Plain, "F10", 0x43},
    {0x45, Plain, "Pause", 0x48},
    {0x45, Extended, "NumLock", 0x53},
    {0x46, Plain, "ScrollLock", 0x47},
    {0x47, Plain, "NPAD 7", 0x5F},
    {0x47, Extended, "Home", 0x4A},
    {0x48, Plain, "NPAD 8", 0x60},
    {0x48, Extended, "Up", 0x52},
    {0x49, Plain, "NPAD 9", 0x61},
    {0x49, Extended, "PageUp", 0x4B},
    {0x4A, Plain, "NPAD -", 0x56},
    {0x4B, Plain, "NPAD 4", 0x5C},
    {0x4B, Extended, "Left", 0x50},
    {0x4C, Plain, "NPAD 5", 0x5D},
    {0x4D, Plain, "NPAD 6", 0x5E},
    {0x4D, Extended, "Right", 0x4F},
    {0x4E, Plain, "NPAD +", 0x57},
    {0x4F, Plain, "NPAD 1", 0x59},
    {0x4F, Extended, "End", 0x4D},
    {0x50, Plain, "NPAD 2", 0x5A},
    {0x50, Extended, "Down", 0x51},
    {0x51, Plain, "NPAD 3", 0x5B},
    {0x51, Extended, "PageDown", 0x4E},
    {0x52, Plain, "NPAD 0", 0x62},
    {0x52, Extended, "Insert", 0x49},
    {0x53, Plain, "NPAD .", 0x63},
    {0x53, Extended, "Delete", 0x4C},
    {0x56, Plain, "\\|", 0x64},
    {0x57, Plain, "F11", 0x44},
    {0x58, Plain, "F12", 0x45},
    {0x5B, Extended, "L-WIN", 0xE3},
    {0x5C, Extended, "R-WIN", 0xE7},
    {0x5D, Extended, "Menu", 0x65},
    {0x64, Plain, "F13", 0x68},
    {0x65, Plain, "F14", 0x69},
    {0x65, Multimedia, "WWW Search", 0x221},
    {0x66, Plain, "F15", 0x6A},
    {0x66, Multimedia, "WWW Favorites", 0x22A},
    {0x67, Plain, "F16", 0x6B},
    {0x67, Multimedia, "WWW Refresh", 0x227},
    {0x68, Plain, "F17", 0x6C},
    {0x68, Multimedia, "WWW Stop", 0x226},
    {0x69, Plain, "F18", 0x6D},
    {0x69, Multimedia, "WWW Forward", 0x225},
    {0x6A, Plain, "F19", 0x6E},
    {0x6A, Multimedia, "WWW Back", 0x224},
    {0x6B, Plain, "F20", 0x6F},
    {0x6B, Multimedia, "MyComputer", 0x194},
    {0x6C, Plain, "F21", 0x70},
    {0x6C, Multimedia, "E-Mail", 0x18A},
    {0x6D, Plain, "F22", 0x71},
    {0x6D, Multimedia, "MediaSelect", 0x183},
    {0x6E, Plain, "F23", 0x72},
    {0x70, Plain, "KANA", 0x88},
    {0x71, Plain, "HANJA/KANJI", 0x91},
    {0x72, Plain, "KANA/HANGUL", 0x90},
    {0x73, Plain, "\\", 0x87},
    {0x76, Plain, "F24", 0x73},
    {0x79, Plain, "Convert", 0x8A},
    {0x7B, Plain, "NonConvert", 0x8B},
    {0x7D, Plain, "Yen", 0x89},
};

// Returns a reference so that MakeTable can both test the pair and fill it in place. Whatever is
// neither Plain nor Extended lands in the multimedia pair, so a new Slot value needs its own case
// here.
constexpr ScanCodePair& SlotOf(ScanCodeRow& row, Slot slot) {
  return slot == Plain ? row.plain : slot == Extended ? row.extended : row.multimedia;
}

// Fails to compile (throw in a constant expression) when a (code, slot)
// is listed twice or a pair is half empty.
constexpr ScanCodeTable MakeTable() {
  // The braces give every pair a null name and usage 0, so codes and slots that are not listed,
  // such as 0x00, read as empty pairs.
  ScanCodeTable table{};
  for (const Entry& e : Entries) {
    // The order of the tests matters: the range is checked before the code is used as an index,
    // and the null test comes before the name's first character is read. A null name would also
    // look like a free pair to the duplicate test below.
    if (e.scanCode >= ScanCodeTableSize || e.name == nullptr || e.name[0] == '\0' || e.usage == 0)
      throw "bad scan-code entry";
    ScanCodePair& pair = SlotOf(table[e.scanCode], e.slot);
    // A name is enough to show that the pair is taken, because nameless entries were rejected
    // above. Only code and slot count: "\\|" may stand at both 0x2B and 0x56, while a second plain
    // 0x2B stops the build.
    if (pair.name != nullptr) throw "duplicate scan-code entry";
    pair = {e.name, e.usage};
  }
  return table;
}

// Being constexpr forces MakeTable to run during compilation, which turns its throws into build
// errors. The finished table is constant data, so it can be read even while other static objects
// are being constructed.
constexpr ScanCodeTable Table = MakeTable();

// Samples that catch swapped slots: 0x47 is the keypad 7 when plain and Home when extended. The
// string_view compares the text; comparing the pointers would not.
static_assert(std::string_view(Table[0x47].plain.name) == "NPAD 7" && Table[0x47].plain.usage == 0x5F);
static_assert(std::string_view(Table[0x47].extended.name) == "Home" && Table[0x47].extended.usage == 0x4A);
// Right shift is listed only as extended, so a lookup of plain 0x36 yields an empty pair.
static_assert(Table[0x36].plain.name == nullptr && Table[0x36].extended.usage == 0xE5);
static_assert(Table[0x20].multimedia.usage == 0xE2 && Table[0x00].plain.name == nullptr);

}  // namespace

// The reference stays valid for the whole run, and the scan code is the index into it; the caller
// must keep that index within 0..127.
const ScanCodeTable& GetScanCodeTable() { return Table; }

}  // namespace q905
