#include "emulator/KeyboardState.h"

#include "sys/AtomicFile.h"
#include "sys/RegularFile.h"

#include <QFile>
#include <QList>

#include <cstring>

namespace q905 {

namespace {

// The two sum bytes after these 18 are calculated later. As ComputeLedFrame reads them, byte 2
// gives full brightness, byte 4 the colour cycle, byte 7 mode 0, and bytes 8 to 11 the effects 0,
// 1, 2 and 4 of the four modes.
constexpr uint8_t FactoryHeader[18] = {0x00, 0x00, 0x05, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00,
                                       0x01, 0x02, 0x04, 0x00, 0x00, 0x07, 0x01, 0x02, 0x00};
// "Preset key": kind 7, function 0x4D, repeat 1, no events.
constexpr uint8_t PresetKeyAction[4] = {0x07, 0x4D, 0x01, 0x00};

const QByteArray FileMagic = QByteArrayLiteral("Q905-EMULATOR-STATE 1");

// Low byte first, so 0x8BF9 is stored as F9 8B.
void PutSum(uint8_t* at, uint16_t sum) {
  at[0] = uint8_t(sum);
  at[1] = uint8_t(sum >> 8);
}

constexpr int MemoryLineMaxBytes = 32;
constexpr qsizetype MaxDescriptorPathBytes = 4096;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One to four hexadecimal digits and nothing else: no prefix, no sign.
std::optional<int> ParseHexWord(const QByteArray& text) {
  // Four digits at most keep the value within 0xFFFF, so the version fits its 16 bits without a
  // further check.
  if (text.isEmpty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// One to three decimal digits of at most 255.
std::optional<uint8_t> ParseDecimalByte(const QByteArray& text) {
  if (text.isEmpty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Three digits can reach 999, so the range still needs a test: 255 passes and 256 is refused.
  if (value > 255) return std::nullopt;
  return uint8_t(value);
}

// 1 to 32 bytes as pairs of hexadecimal digits.
std::optional<QByteArray> ParseHexBytes(const QByteArray& text) {
  if (text.isEmpty() || text.size() % 2 != 0 || text.size() > 2 * MemoryLineMaxBytes) return std::nullopt;
  QByteArray bytes(text.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The digits "8f" become 8 * 16 + 15 = 143.
    bytes[i] = char(high * 16 + low);
  }
  return bytes;
}

}  // namespace

// Adds the bytes to a fixed start value and keeps the low 16 bits. A factory action block has 0x07
// + 0x4D + 0x01 = 0x55, which gives 0x8BF9.
uint16_t KeyboardSum(const uint8_t* data, size_t size) {
  uint32_t sum = 0x8BA4;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  return uint16_t(sum);
}

KeyboardState KeyboardState::Factory() {
  KeyboardState state;
  state.RestoreFactoryMemory();
  state.statusLeds = {1, 0, 0, 0, 1};
  return state;
}

void KeyboardState::RestoreFactoryMemory() {
  memory.fill(0);
  std::memcpy(Header(), FactoryHeader, sizeof FactoryHeader);
  for (int mode = 0; mode < ModeCount; ++mode)
    for (int key = 0; key < MacroKeyCount; ++key)
      std::memcpy(Block(mode, key), PresetKeyAction, sizeof PresetKeyAction);
  UpdateChecksums();
}

void KeyboardState::UpdateChecksums() {
  using namespace emulated_memory;
  PutSum(Header() + 18, KeyboardSum(Header(), 18));
  PutSum(memory.data() + UserKeys + 384, KeyboardSum(memory.data() + UserKeys, 384));
  for (int mode = 0; mode < ModeCount; ++mode)
    for (int key = 0; key < MacroKeyCount; ++key) PutSum(Block(mode, key) + 254, KeyboardSum(Block(mode, key), 254));
}

QByteArray KeyboardState::Serialize() const {
  QByteArray out = FileMagic + '\n';
  out += "version " + QByteArray::number(version, 16).rightJustified(4, '0') + '\n';
  out += "leds";
  for (uint8_t led : statusLeds) out += ' ' + QByteArray::number(led);
  out += '\n';
  if (!descriptorFile.isEmpty()) out += "descriptor " + descriptorFile.toUtf8() + '\n';
  for (int offset = 0; offset < EmulatedMemorySize; offset += MemoryLineMaxBytes) {
    out += "memory " + QByteArray::number(offset, 16).rightJustified(4, '0') + ' ';
    out += QByteArray(reinterpret_cast<const char*>(memory.data() + offset), MemoryLineMaxBytes).toHex() + '\n';
  }
  return out;
}

std::optional<KeyboardState> KeyboardState::Parse(const QByteArray& bytes) {
  // Lines of words split by single spaces; only the last line end may be
  // followed by nothing.
  const QList<QByteArray> lines = (bytes.endsWith('\n') ? bytes.chopped(1) : bytes).split('\n');
  if (lines.isEmpty() || lines.front() != FileMagic) return std::nullopt;
  KeyboardState state;
  std::array<bool, EmulatedMemorySize> seen{};
  bool haveVersion = false;
  bool haveLeds = false;
  bool haveDescriptor = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> words = lines[i].split(' ');
    for (const QByteArray& word : words)
      if (word.isEmpty()) return std::nullopt;
    if (words[0] == "version" && words.size() == 2 && !haveVersion) {
      const auto value = ParseHexWord(words[1]);
      if (!value) return std::nullopt;
      state.version = uint16_t(*value);
      haveVersion = true;
    } else if (words[0] == "leds" && words.size() == 1 + qsizetype(state.statusLeds.size()) && !haveLeds) {
      for (size_t led = 0; led < state.statusLeds.size(); ++led) {
        const auto value = ParseDecimalByte(words[qsizetype(led) + 1]);
        if (!value) return std::nullopt;
        state.statusLeds[led] = *value;
      }
      haveLeds = true;
    } else if (words[0] == "descriptor" && words.size() >= 2 && !haveDescriptor) {
      // The rest of the line is the path, spaces and all.
      const QByteArray path = lines[i].mid(11);
      if (path.size() > MaxDescriptorPathBytes) return std::nullopt;
      state.descriptorFile = QString::fromUtf8(path);
      haveDescriptor = true;
    } else if (words[0] == "memory" && words.size() == 3) {
      const auto offset = ParseHexWord(words[1]);
      const auto data = ParseHexBytes(words[2]);
      if (!offset || !data || *offset + data->size() > EmulatedMemorySize) return std::nullopt;
      for (qsizetype b = 0; b < data->size(); ++b) {
        const size_t at = size_t(*offset + b);
        if (seen[at]) return std::nullopt;  // lines overlap
        state.memory[at] = uint8_t(data->at(b));
        seen[at] = true;
      }
    } else {
      return std::nullopt;
    }
  }
  for (bool byteSeen : seen)
    if (!byteSeen) return std::nullopt;
  if (!haveVersion || !haveLeds) return std::nullopt;
  return state;
}

bool KeyboardState::Save(const QString& path) const { return WriteFileAtomically(path, Serialize()); }

bool KeyboardState::Load(const QString& path, QString* why) {
  // A state file is about 14 KB; anything far larger is not one. The caller
  // reports a refused file, in one line with what it does about it.
  QString unread;
  const std::optional<QByteArray> bytes = ReadRegularFileQuietly(path, 1 << 20, &unread);
  if (!bytes) {
    if (why) *why = QStringLiteral("%1 cannot be read as an emulator state file: %2").arg(path, unread);
    return false;
  }
  const std::optional<KeyboardState> parsed = Parse(*bytes);
  if (!parsed) {
    if (why) *why = QStringLiteral("%1 is not an emulator state file").arg(path);
    return false;
  }
  *this = *parsed;
  return true;
}

const std::array<uint8_t, 256>& EmulatedKeyMap() {
  static const std::array<uint8_t, 256> map = [] {
    // Key name indices (the key name table of the keyboard model).
    constexpr int NonUsBackslash = 105, Backslash1 = 106, WinLock = 107, Mute = 109, NonUsPrime = 110, K56 = 111,
                  G1 = 112, G7 = 118, G10 = 121, ScrollFunc = 122, PrevTrack = 123, PlayPause = 124, NextTrack = 125;
    std::array<uint8_t, 256> entries{};
    // The six macro keys sit on their fixed entries; the media keys, the
    // Windows lock and the scroll function on the entries that take no assignment.
    const uint8_t macroEntries[6] = {8, 16, 24, 32, 9, 22};
    for (int k = 0; k < 6; ++k) entries[size_t(G1 + k)] = macroEntries[k];
    const int inertKeys[6] = {Mute, PrevTrack, PlayPause, NextTrack, WinLock, ScrollFunc};
    for (int i = 0; i < 6; ++i) entries[size_t(inertKeys[i])] = uint8_t(41 + i);
    std::array<bool, 256> taken{};
    for (uint8_t e : entries) taken[e] = true;
    // Every other key of the full-size layout in table order on the free
    // places; this layout has no ISO keys, no K56 and no G7 to G10.
    int next = 1;
    for (int name = 0; name < 126; ++name) {
      if (entries[size_t(name)] != 0) continue;
      if (name == NonUsBackslash || name == Backslash1 || name == NonUsPrime || name == K56) continue;
      if (name >= G7 && name <= G10) continue;
      while (taken[size_t(next)]) ++next;
      entries[size_t(name)] = uint8_t(next);
      taken[size_t(next)] = true;
    }
    return entries;
  }();
  return map;
}

}  // namespace q905
