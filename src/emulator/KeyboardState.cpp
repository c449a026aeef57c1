#include "emulator/KeyboardState.h"

#include "sys/AtomicFile.h"
#include "sys/RegularFile.h"

#include <QFile>
#include <QList>

#include <cstring>

namespace q905 {

namespace {

constexpr uint8_t FactoryHeader[18] = {0x00, 0x00, 0x05, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00,
                                       0x01, 0x02, 0x04, 0x00, 0x00, 0x07, 0x01, 0x02, 0x00};
// "Preset key": kind 7, function 0x4D, repeat 1, no events.
constexpr uint8_t PresetKeyAction[4] = {0x07, 0x4D, 0x01, 0x00};

const QByteArray FileMagic = QByteArrayLiteral("Q905-EMULATOR-STATE 1");

void PutSum(uint8_t* at, uint16_t sum) {
  at[0] = uint8_t(sum);
  at[1] = uint8_t(sum >> 8);
}

std::optional<int> ParseHexNumber(const QByteArray& text, int maxValue) {
  bool ok = false;
  const int value = text.toInt(&ok, 16);
  if (!ok || value < 0 || value > maxValue) return std::nullopt;
  return value;
}

}  // namespace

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
  for (int mode = 0; mode < 4; ++mode)
    for (int key = 0; key < 6; ++key) std::memcpy(Block(mode, key), PresetKeyAction, sizeof PresetKeyAction);
  UpdateChecksums();
}

void KeyboardState::UpdateChecksums() {
  using namespace emulated_memory;
  PutSum(Header() + 18, KeyboardSum(Header(), 18));
  PutSum(memory.data() + UserKeys + 384, KeyboardSum(memory.data() + UserKeys, 384));
  for (int mode = 0; mode < 4; ++mode)
    for (int key = 0; key < 6; ++key) PutSum(Block(mode, key) + 254, KeyboardSum(Block(mode, key), 254));
}

QByteArray KeyboardState::Serialize() const {
  QByteArray out = FileMagic + '\n';
  out += "version " + QByteArray::number(version, 16).rightJustified(4, '0') + '\n';
  out += "leds";
  for (uint8_t led : statusLeds) out += ' ' + QByteArray::number(led);
  out += '\n';
  constexpr int LineBytes = 32;
  for (int offset = 0; offset < EmulatedMemorySize; offset += LineBytes) {
    out += "memory " + QByteArray::number(offset, 16).rightJustified(4, '0') + ' ';
    out += QByteArray(reinterpret_cast<const char*>(memory.data() + offset), LineBytes).toHex() + '\n';
  }
  return out;
}

std::optional<KeyboardState> KeyboardState::Parse(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  if (lines.isEmpty() || lines.front().trimmed() != FileMagic) return std::nullopt;
  KeyboardState state;
  std::array<bool, EmulatedMemorySize> seen{};
  bool haveVersion = false;
  bool haveLeds = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> words = lines[i].simplified().split(' ');
    if (words.size() == 1 && words[0].isEmpty()) continue;
    if (words[0] == "version" && words.size() == 2) {
      const auto value = ParseHexNumber(words[1], 0xFFFF);
      if (!value) return std::nullopt;
      state.version = uint16_t(*value);
      haveVersion = true;
    } else if (words[0] == "leds" && words.size() == 6) {
      for (int led = 0; led < 5; ++led) {
        bool ok = false;
        const int value = words[led + 1].toInt(&ok);
        if (!ok || value < 0 || value > 255) return std::nullopt;
        state.statusLeds[size_t(led)] = uint8_t(value);
      }
      haveLeds = true;
    } else if (words[0] == "memory" && words.size() == 3) {
      const auto offset = ParseHexNumber(words[1], EmulatedMemorySize - 1);
      const QByteArray data = QByteArray::fromHex(words[2]);
      if (!offset || data.size() * 2 != words[2].size() || *offset + data.size() > EmulatedMemorySize)
        return std::nullopt;
      for (qsizetype b = 0; b < data.size(); ++b) {
        state.memory[size_t(*offset + b)] = uint8_t(data[b]);
        seen[size_t(*offset + b)] = true;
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

bool KeyboardState::Load(const QString& path) {
  // A state file is about 14 KB; anything far larger is not one.
  const std::optional<QByteArray> bytes = ReadRegularFile(path, 1 << 20);
  if (!bytes) return false;
  const std::optional<KeyboardState> parsed = Parse(*bytes);
  if (!parsed) return false;
  *this = *parsed;
  return true;
}

const std::array<uint8_t, 256>& EmulatedKeyMap() {
  static const std::array<uint8_t, 256> map = [] {
    // Key name indices (the key name table of the keyboard model).
    constexpr int NonUsBackslash = 105, Backslash1 = 106, WinLock = 107, Mute = 109, NonUsPrime = 110, K56 = 111,
                  G1 = 112, G7 = 118, G10 = 121, ScrollFunc = 122, PrevTrack = 123, PlayPause = 124,
                  NextTrack = 125;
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
