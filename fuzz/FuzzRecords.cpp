// The stored-file parsers (profile, macro store, macro export) against any
// bytes, and what the program does with a record they accept.
//
// Random bytes almost never carry a valid sum, so each input is also taken
// as the body of a file of each kind (cut or padded to its size) and given
// the sum the code itself writes; a macro export is then refused only for
// a field out of range. That record then goes where a parsed
// record goes: a profile into the keyboard model, the status lines and the
// key captions of all four modes, and the image rebuild before a write;
// stored and exported macros into the captions of every dialog mode.
// A profile file is 64861 bytes: run with -max_len=65536 or more.

#include "cli/ProfileStatus.h"
#include "keyboard/KeyActionCaption.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/ProfileRecord.h"
#include "macro/Checksum.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroStore.h"
#include "text/Language.h"

#include <QTextStream>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace q905;

// The input cut or padded with zeros to a record of type T.
template <typename T>
T BodyOf(const uint8_t* data, size_t size) {
  T record{};
  std::memcpy(static_cast<void*>(&record), data, std::min(size, sizeof(T)));
  return record;
}

void UseMacro(const MacroRecord& record) {
  for (int mode = DialogKeyCombination; mode <= DialogMacroSelect; ++mode) (void)DescribeAssignment(mode, record);
}

void UseStore(const MacroStoreImage& image) {
  for (int i = 0; i < image.count.Get(); ++i) UseMacro(image.records[i]);
}

void UseProfile(const ProfileRecord& record) {
  static KeyboardModel model;  // once: its constructor builds five profiles
  model.Profile(0) = record;
  QString text;
  QTextStream out(&text);
  cli::WriteProfileStatus(model, 0, true, out);

  // The captions of the modes the file does not have current, too.
  uint8_t& mode = model.Profile(0).header.settings[header_byte::CurrentMode];
  const uint8_t fileMode = mode;
  for (int m = 0; m < ModeCount; ++m) {
    mode = uint8_t(m);
    for (int k = 0; k < MacroKeyCount; ++k) (void)DescribeKeyAction(model, k, 0, false);
  }
  mode = fileMode;

  // After the rebuild the record is a valid file again, and its keyboard
  // image is its key records with valid sums.
  model.RebuildImages();
  const ProfileRecord& rebuilt = model.Profile(0);
  const auto again = ParseProfile(SerializeProfile(rebuilt));
  if (!again || !again->header.ChecksumValid() || !again->userKeys.ChecksumValid()) __builtin_trap();
  for (int m = 0; m < ModeCount; ++m) {
    for (int k = 0; k < MacroKeyCount; ++k) {
      const KeyActionBlock& block = again->blocks[m][k];
      if (!block.ChecksumValid() || !(block.image == rebuilt.keys[m][k].image)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartLanguage(0x0409);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As it is: a file is taken whole or refused, never read past its end.
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto profile = ParseProfile(bytes)) UseProfile(*profile);
  if (const auto store = MacroStore::ParseStore(bytes)) UseStore(*store);
  if (const auto macro = ParseMacroExport(bytes)) UseMacro(*macro);

  // As the body of each kind of file, with its sum.
  ProfileRecord profile = BodyOf<ProfileRecord>(data, size);
  profile.UpdateChecksum();
  const auto parsedProfile = ParseProfile(SerializeProfile(profile));
  if (!parsedProfile) __builtin_trap();
  UseProfile(*parsedProfile);

  MacroStoreImage store = BodyOf<MacroStoreImage>(data, size);
  store.count.Set(uint16_t(store.count.Get() % (MacroStoreCapacity + 1)));
  store.checksum.Set(SeededSum16(&store, offsetof(MacroStoreImage, checksum), StoreChecksumSeed));
  const auto parsedStore =
      MacroStore::ParseStore(QByteArray(reinterpret_cast<const char*>(&store), qsizetype(sizeof(store))));
  if (!parsedStore) __builtin_trap();
  UseStore(*parsedStore);

  // An export with its sum is refused exactly when a field is out of
  // range (an all-zero body has no delay, for one).
  const MacroRecord macroBody = BodyOf<MacroRecord>(data, size);
  const auto parsedMacro = ParseMacroExport(SerializeMacroExport(macroBody));
  if (parsedMacro.has_value() != MacroRecordRangeProblem(macroBody).isEmpty()) __builtin_trap();
  if (parsedMacro) UseMacro(*parsedMacro);
  return 0;
}
