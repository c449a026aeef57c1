#include "sys/VirtualKeys.h"

#include <array>
#include <cstdint>

namespace q905 {
namespace {

// Both members are bytes, and brace initialisation refuses a constant that does not fit, so a key
// code above 0xFF cannot enter the list and index past the table.
struct VkScan {
  uint8_t virtualKey;
  uint8_t scanCode;
};

constexpr VkScan Pairs[] = {
    {vk::Back, 0x0E},
    {vk::Tab, 0x0F},
    {vk::Return, 0x1C},
    {vk::Shift, 0x2A},
    {vk::Control, 0x1D},
    {vk::Menu, 0x38},
    {vk::Pause, 0x45},
    {vk::Capital, 0x3A},
    {vk::Kana, 0x70},
    {vk::Kanji, 0x71},
    {vk::Escape, 0x01},
    {vk::Convert, 0x79},
    {vk::NonConvert, 0x7B},
    {vk::Space, 0x39},
    {vk::Prior, 0x49},
    {vk::Next, 0x51},
    {vk::End, 0x4F},
    {vk::Home, 0x47},
    {vk::Left, 0x4B},
    {vk::Up, 0x48},
    {vk::Right, 0x4D},
    {vk::Down, 0x50},
    {vk::Snapshot, 0x37},
    {vk::Insert, 0x52},
    {vk::Delete, 0x53},
    {'0', 0x0B},
    {'1', 0x02},
    {'2', 0x03},
    {'3', 0x04},
    {'4', 0x05},
    {'5', 0x06},
    {'6', 0x07},
    {'7', 0x08},
    {'8', 0x09},
    {'9', 0x0A},
    {'A', 0x1E},
    {'B', 0x30},
    {'C', 0x2E},
    {'D', 0x20},
    {'E', 0x12},
    {'F', 0x21},
    {'G', 0x22},
    {'H', 0x23},
    {'I', 0x17},
    {'J', 0x24},
    {'K', 0x25},
    {'L', 0x26},
    {'M', 0x32},
    {'N', 0x31},
    {'O', 0x18},
    {'P', 0x19},
    {'Q', 0x10},
    {'R', 0x13},
    {'S', 0x1F},
    {'T', 0x14},
    {'U', 0x16},
    {'V', 0x2F},
    {'W', 0x11},
    {'X', 0x2D},
    {'Y', 0x15},
    {'Z', 0x2C},
    {vk::LWin, 0x5B},
    {vk::RWin, 0x5C},
    {vk::Apps, 0x5D},
    {vk::Numpad0 + 0, 0x52},
    {vk::Numpad0 + 1, 0x4F},
    {vk::Numpad0 + 2, 0x50},
    {vk::Numpad0 + 3, 0x51},
    {vk::Numpad0 + 4, 0x4B},
    {vk::Numpad0 + 5, 0x4C},
    {vk::Numpad0 + 6, 0x4D},
    {vk::Numpad0 + 7, 0x47},
    {vk::Numpad0 + 8, 0x48},
    {vk::Numpad0 + 9, 0x49},
    {vk::Multiply, 0x37},
    {vk::Add, 0x4E},
    {vk::Subtract, 0x4A},
    {vk::Decimal, 0x53},
    {vk::Divide, 0x35},
    {vk::F1 + 0, 0x3B},
    {vk::F1 + 1, 0x3C},
    {vk::F1 + 2, 0x3D},
    {vk::F1 + 3, 0x3E},
    {vk::F1 + 4, 0x3F},
    {vk::F1 + 5, 0x40},
    {vk::F1 + 6, 0x41},
    {vk::F1 + 7, 0x42},
    {vk::F1 + 8, 0x43},
    {vk::F1 + 9, 0x44},
    {vk::F1 + 10, 0x57},
    {vk::F1 + 11, 0x58},
    {vk::F1 + 12, 0x64},
    {vk::F1 + 13, 0x65},
    {vk::F1 + 14, 0x66},
    {vk::F1 + 15, 0x67},
    {vk::F1 + 16, 0x68},
    {vk::F1 + 17, 0x69},
    {vk::F1 + 18, 0x6A},
    {vk::F1 + 19, 0x6B},
    {vk::F1 + 20, 0x6C},
    {vk::F1 + 21, 0x6D},
    {vk::F1 + 22, 0x6E},
    {vk::F24, 0x76},
    {vk::NumLock, 0x45},
    {vk::Scroll, 0x46},
    {vk::LShift, 0x2A},
    {vk::RShift, 0x36},
    {vk::LControl, 0x1D},
    {vk::RControl, 0x1D},
    {vk::LMenu, 0x38},
    {vk::RMenu, 0x38},
    {vk::BrowserBack, 0x6A},
    {vk::BrowserForward, 0x69},
    {vk::BrowserRefresh, 0x67},
    {vk::BrowserStop, 0x68},
    {vk::BrowserSearch, 0x65},
    {vk::BrowserFavorites, 0x66},
    {vk::BrowserHome, 0x32},
    {vk::VolumeMute, 0x20},
    {vk::VolumeDown, 0x2E},
    {vk::VolumeUp, 0x30},
    {vk::MediaNextTrack, 0x19},
    {vk::MediaPrevTrack, 0x10},
    {vk::MediaStop, 0x24},
    {vk::MediaPlayPause, 0x22},
    {vk::LaunchMail, 0x6C},
    {vk::LaunchMediaSelect, 0x6D},
    {vk::LaunchApp1, 0x6B},
    {vk::LaunchApp2, 0x21},
    {vk::Oem1, 0x27},
    {vk::OemPlus, 0x0D},
    {vk::OemComma, 0x33},
    {vk::OemMinus, 0x0C},
    {vk::OemPeriod, 0x34},
    {vk::Oem2, 0x35},
    {vk::Oem3, 0x29},
    {vk::Oem4, 0x1A},
    {vk::Oem5, 0x2B},
    {vk::Oem6, 0x1B},
    {vk::Oem7, 0x28},
    {vk::Oem102, 0x56},
};

constexpr std::array<uint8_t, 256> MakeTable() {
  std::array<uint8_t, 256> table{};
  for (const VkScan& p : Pairs) {
    // A throw reached during constant evaluation is a compile error, so a repeated key stops the
    // build instead of replacing the earlier code. The test notices a repeat because the listed
    // scan codes are nonzero.
    if (table[p.virtualKey] != 0) throw "virtual key listed twice";
    table[p.virtualKey] = p.scanCode;
  }
  return table;
}

constexpr std::array<uint8_t, 256> Table = MakeTable();

// Spot checks on the finished table: F1 + 23 is 0x70 + 23 = 0x87, the slot of F24, whose code 0x76
// does not continue the run that ends with 0x6E for F23.
static_assert(Table[vk::VolumeMute] == 0x20 && Table['A'] == 0x1E && Table[vk::F1 + 23] == 0x76);

}  // namespace

int ScanCodeFromVirtualKey(int virtualKey) {
  // The parameter is a signed int, so both ends are checked: -1 and 256 give 0, while 0x41 ('A')
  // gives 0x1E.
  if (virtualKey < 0 || virtualKey >= static_cast<int>(Table.size())) return 0;
  return Table[virtualKey];
}

}  // namespace q905
