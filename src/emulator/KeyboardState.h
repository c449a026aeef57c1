#pragma once
// Everything the emulated keyboard keeps: its configuration memory (header
// at 0, user key table at 256, key action blocks at 768), its key map and
// the five status LEDs. It can be saved to and loaded from a state file.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace q905 {

inline constexpr int EmulatedMemorySize = 768 + 6144;
inline constexpr int EmulatedColumns = 8;
inline constexpr int EmulatedRows = 18;
inline constexpr int EmulatedExtraColumns = 8;
inline constexpr int EmulatedExtraRows = 32;
inline constexpr int EmulatedLedFrameSize = EmulatedColumns * EmulatedRows * 3 + 5;

namespace emulated_memory {
inline constexpr int Header = 0;
inline constexpr int HeaderSize = 20;
inline constexpr int UserKeys = 256;
inline constexpr int UserKeysSize = 386;
inline constexpr int Blocks = 768;
inline constexpr int BlockSize = 256;
inline constexpr int BlocksSize = 6144;
}  // namespace emulated_memory

// The keyboard's sum over its stored parts: 0x8BA4 plus every byte.
uint16_t KeyboardSum(const uint8_t* data, size_t size);

struct KeyboardState {
  std::array<uint8_t, EmulatedMemorySize> memory{};
  std::array<uint8_t, 5> statusLeds{};
  uint16_t version = 0x0103;

  // The settings the keyboard leaves the factory with.
  static KeyboardState Factory();
  // Restores the factory memory, keeping the LEDs and version.
  void RestoreFactoryMemory();

  uint8_t* Header() { return memory.data() + emulated_memory::Header; }
  const uint8_t* Header() const { return memory.data() + emulated_memory::Header; }
  uint8_t* Block(int mode, int key) {
    return memory.data() + emulated_memory::Blocks + emulated_memory::BlockSize * (mode * 6 + key);
  }
  // Recomputes the sums of the header, the user key table and every block.
  void UpdateChecksums();

  // The state file: see the README's "The emulator" section.
  QByteArray Serialize() const;
  static std::optional<KeyboardState> Parse(const QByteArray& bytes);
  bool Save(const QString& path) const;
  // False, leaving the state as it was, for a missing or malformed file;
  // why (when given) then says which, as a whole line about the file.
  bool Load(const QString& path, QString* why = nullptr);
};

// The key map of the emulated full-size layout: for each of the 126 key
// names its matrix place + 1, or 0 when the layout has no such key.
const std::array<uint8_t, 256>& EmulatedKeyMap();

}  // namespace q905
