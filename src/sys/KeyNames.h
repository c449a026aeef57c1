#pragma once
// Key names: one table indexed by set-1 scan code with three variants per
// code, each pairing a display name with the key's HID usage, plus the
// reverse maps from usages back to scan codes. A replaceable system source
// may give localised names, which win over the table's.

#include "sys/Installed.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace q905 {

// Variant of a scan code. The values double as the variant bits of the
// flags of GetKeyNameByVirtualKey.
inline constexpr int KeyVariantPlain = 0;
inline constexpr int KeyVariantExtended = 0x100;
inline constexpr int KeyVariantMultimedia = 0x1100;

// Bit 15 of a usage code marks a consumer-page usage in the low 15 bits;
// without it the code is a keyboard-page usage.
inline constexpr int ConsumerUsageFlag = 0x8000;

// The scan codes the Hangul and Hanja keys are reported with (extended).
inline constexpr int HangulScanCode = 0xF2;
inline constexpr int HanjaScanCode = 0xF1;

inline constexpr int ScanCodeTableSize = 128;

// One (name, usage) pair; an empty pair has a null name and usage 0. The
// usage is the bare page usage: keyboard page for the plain and extended
// pairs, consumer page for the multimedia pairs.
struct ScanCodePair {
  const char* name = nullptr;
  uint16_t usage = 0;
};

struct ScanCodeRow {
  ScanCodePair plain;
  ScanCodePair extended;
  ScanCodePair multimedia;
};

using ScanCodeTable = std::array<ScanCodeRow, ScanCodeTableSize>;
const ScanCodeTable& GetScanCodeTable();

// The pair of a row for one of the three variant values; an empty pair for
// a code outside 0..127 or an unknown variant value.
ScanCodePair GetScanCodePair(int scanCode, int variant);

struct KeyNameByUsage {
  QString name;
  int scanCode = 0;
  int variant = KeyVariantPlain;
};

struct KeyNameByVirtualKey {
  QString name;
  int usage = 0;  // a usage code: consumer usages carry ConsumerUsageFlag
};

// Names a usage code. Consumer usages 1..1023 come from the consumer map
// alone; keyboard usages 1..255 ask the system for the name of the mapped
// scan code first. Anything else: empty name, scan code 0.
KeyNameByUsage GetKeyNameByUsage(int usage);

// Names a recorded keystroke. flags carry the variant bits (0x100 extended;
// 0x100 together with 0x1000 multimedia). A scan code of 0 with the
// multimedia variant is taken from the virtual-key code.
KeyNameByVirtualKey GetKeyNameByVirtualKey(int virtualKey, int scanCode, int flags);

// The system's localised key names (the user's keyboard layout). The
// program installs its back end as Installed<SystemKeyNames>; without one
// the system has no names and the tables' names are used.
class SystemKeyNames {
 public:
  virtual ~SystemKeyNames() = default;
  // The name of the key, or an empty text when the system has none.
  virtual QString KeyName(int scanCode, bool extended) = 0;
  // Many names in a row (a menu's or the windows' captions): a back end
  // that asks the system for the current layout at every name may ask once
  // for the whole run. Runs nest; KeyNameRun pairs the calls.
  virtual void BeginNameRun() {}
  virtual void EndNameRun() {}
};

// For its lifetime, the names asked of the installed system names are one run.
class KeyNameRun {
 public:
  KeyNameRun();
  ~KeyNameRun();
  KeyNameRun(const KeyNameRun&) = delete;
  KeyNameRun& operator=(const KeyNameRun&) = delete;

 private:
  SystemKeyNames* names_;
};

// System names answered by a function; an empty function has no names.
using SystemKeyNameSource = std::function<QString(int scanCode, bool extended)>;
class FunctionKeyNames final : public SystemKeyNames {
 public:
  explicit FunctionKeyNames(SystemKeyNameSource source = {}) : source_(std::move(source)) {}
  QString KeyName(int scanCode, bool extended) override { return source_ ? source_(scanCode, extended) : QString(); }

 private:
  SystemKeyNameSource source_;
};

}  // namespace q905
