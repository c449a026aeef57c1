#include "sys/KeyNames.h"

#include "sys/VirtualKeys.h"

#include <memory>

namespace q905 {
namespace {

constexpr int KeyboardMapSize = 256;
constexpr int ConsumerMapSize = 1024;
// The multimedia bit on its own; the multimedia variant sets it together
// with the extended bit.
constexpr int MultimediaBit = 0x1000;

// A null name marks a slot that no key claimed.
struct MapEntry {
  const char* name = nullptr;
  int scanCode = 0;
  int variant = KeyVariantPlain;
};

// Both arrays are indexed by usage. They are separate because the same number can occur as a
// keyboard and as a consumer usage.
struct ReverseMaps {
  std::array<MapEntry, KeyboardMapSize> keyboard{};
  std::array<MapEntry, ConsumerMapSize> consumer{};
};

// Walks the table in order (code ascending; plain, extended, multimedia), so
// a usage listed twice keeps its last key.
std::unique_ptr<ReverseMaps> BuildReverseMaps() {
  auto maps = std::make_unique<ReverseMaps>();
  const ScanCodeTable& table = GetScanCodeTable();
  for (int code = 0; code < ScanCodeTableSize; ++code) {
    const ScanCodeRow& row = table[code];
    const std::pair<const ScanCodePair*, int> pairs[] = {
        {&row.plain, KeyVariantPlain},
        {&row.extended, KeyVariantExtended},
        {&row.multimedia, KeyVariantMultimedia},
    };
    for (const auto& [pair, variant] : pairs) {
      // Gaps in the table are skipped, so they cannot wipe an entry stored earlier.
      if (pair->name == nullptr || pair->usage == 0) continue;
      if (variant == KeyVariantMultimedia) {
        if (pair->usage < ConsumerMapSize) maps->consumer[pair->usage] = {pair->name, code, variant};
      } else if (pair->usage < KeyboardMapSize) {
        maps->keyboard[pair->usage] = {pair->name, code, variant};
      }
    }
  }
  // The Hangul and Hanja keys arrive with their own extended codes, not the
  // table rows that name them.
  const ScanCodePair hangul = table[0x72].plain;
  const ScanCodePair hanja = table[0x71].plain;
  // Has to follow the loop, to replace what it stored for these usages from rows 0x72 and 0x71.
  maps->keyboard[hangul.usage] = {hangul.name, HangulScanCode, KeyVariantExtended};
  maps->keyboard[hanja.usage] = {hanja.name, HanjaScanCode, KeyVariantExtended};
  return maps;
}

const ReverseMaps& Maps() {
  static const std::unique_ptr<ReverseMaps> maps = BuildReverseMaps();
  return *maps;
}

QString SystemKeyName(int scanCode, bool extended) {
  // With no service installed the name is empty, which sends callers to the table's name.
  SystemKeyNames* names = Installed<SystemKeyNames>::Get();
  return names ? names->KeyName(scanCode, extended) : QString();
}

// The system's name first; the table's when the system has none. The
// system is not asked about multimedia keys: their scan codes are shared
// with ordinary letter keys.
QString NameOf(const char* tableName, int scanCode, int variant) {
  if (variant != KeyVariantMultimedia) {
    QString name = SystemKeyName(scanCode, variant == KeyVariantExtended);
    if (!name.isEmpty()) return name;
  }
  return tableName != nullptr ? QString::fromLatin1(tableName) : QString();
}

int VariantFromFlags(int flags) {
  // Tested first and for all its bits, since a multimedia key also has the extended bit.
  // MultimediaBit alone counts as plain.
  if ((flags & KeyVariantMultimedia) == KeyVariantMultimedia) return KeyVariantMultimedia;
  if (flags & KeyVariantExtended) return KeyVariantExtended;
  return KeyVariantPlain;
}

}  // namespace

ScanCodePair GetScanCodePair(int scanCode, int variant) {
  if (scanCode < 0 || scanCode >= ScanCodeTableSize) return {};
  const ScanCodeRow& row = GetScanCodeTable()[scanCode];
  switch (variant) {
    case KeyVariantPlain: return row.plain;
    case KeyVariantExtended: return row.extended;
    case KeyVariantMultimedia: return row.multimedia;
    default: return {};
  }
}

KeyNameByUsage GetKeyNameByUsage(int usage) {
  if (usage & ConsumerUsageFlag) {
    const int consumer = usage & ~ConsumerUsageFlag;
    if (consumer < 1 || consumer >= ConsumerMapSize) return {};
    const MapEntry& entry = Maps().consumer[consumer];
    if (entry.name == nullptr) return {};
    // This map holds multimedia entries only, so the table's name is used without asking the
    // system, as NameOf would do.
    return {QString::fromLatin1(entry.name), entry.scanCode, entry.variant};
  }
  if (usage < 1 || usage >= KeyboardMapSize) return {};
  const MapEntry& entry = Maps().keyboard[usage];
  if (entry.name == nullptr) return {};
  return {NameOf(entry.name, entry.scanCode, entry.variant), entry.scanCode, entry.variant};
}

KeyNameByVirtualKey GetKeyNameByVirtualKey(int virtualKey, int scanCode, int flags) {
  const int variant = VariantFromFlags(flags);
  // A multimedia key may come without a scan code. Without both bits a code of 0 stays 0, below
  // the range the table branch accepts.
  if (scanCode == 0 && (flags & (KeyVariantExtended | MultimediaBit)) == (KeyVariantExtended | MultimediaBit))
    scanCode = ScanCodeFromVirtualKey(virtualKey);

  if (scanCode >= 1 && scanCode < ScanCodeTableSize) {
    const ScanCodePair pair = GetScanCodePair(scanCode, variant);
    if (pair.name == nullptr) return {};
    // The flag goes back on, so the usage can be handed to GetKeyNameByUsage.
    const int usage = variant == KeyVariantMultimedia ? (pair.usage | ConsumerUsageFlag) : pair.usage;
    return {NameOf(pair.name, scanCode, variant), usage};
  }
  // Reached only by codes outside the table's range. Name and usage come from rows 0x72 and 0x71,
  // as in BuildReverseMaps, while the system is asked with the key's own code.
  if (variant == KeyVariantExtended && (scanCode == HangulScanCode || scanCode == HanjaScanCode)) {
    const ScanCodePair pair = GetScanCodePair(scanCode == HangulScanCode ? 0x72 : 0x71, KeyVariantPlain);
    QString name = SystemKeyName(scanCode, true);
    if (name.isEmpty()) name = QString::fromLatin1(pair.name);
    return {name, pair.usage};
  }
  return {};
}

KeyNameRun::KeyNameRun() : names_(Installed<SystemKeyNames>::Get()) {
  if (names_) names_->BeginNameRun();
}

KeyNameRun::~KeyNameRun() {
  // The names installed at the start end the run, even if another was installed meanwhile.
  if (names_) names_->EndNameRun();
}

}  // namespace q905
