// The sequences that read the keyboard, adopt what it holds and write a
// profile to it; the claim and the factory reset are built from them.

#include "keyboard/KeyboardDevice.h"

#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardUi.h"
#include "macro/MacroStore.h"

#include <cstring>

namespace q905 {

namespace {

// The image parts are byte arrays (Bytes.h), so their storage is their image.
template <typename T>
uint8_t* BytesOf(T& part) {
  return reinterpret_cast<uint8_t*>(&part);
}
template <typename T>
const uint8_t* BytesOf(const T& part) {
  return reinterpret_cast<const uint8_t*>(&part);
}
template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool MirrorValid(const KeyboardImage& mirror) {
  if (!mirror.header.ChecksumValid() || !mirror.userKeys.ChecksumValid()) return false;
  for (const auto& mode : mirror.blocks)
    for (const KeyActionBlock& block : mode)
      if (!block.ChecksumValid()) return false;
  return true;
}

uint16_t BlockAddressOf(int mode, int key) { return uint16_t(BlockAddress + 256 * (mode * MacroKeyCount + key)); }

}  // namespace

void KeyboardDevice::OnDeviceClaimed() {
  writeDepth_ = 0;
  settingsRead_ = false;
  headerChanged_ = false;
  liveActive_ = false;
  pendingLive_ = 0;
  keyMap_.Clear();
  model_.LoadProfiles(Selection.active);
  if (Compatible) {
    if (SendKeyboardCommand(keyboard_command::ReadHeader) && SendKeyboardCommand(keyboard_command::ReadHeader)) {
      ReadKeyMap();
      if (SendKeyboardCommand(keyboard_command::EndLiveState) && ReadKeyboard()) {
        settingsRead_ = true;
        if (!AdoptKeyboard()) WriteKeyboard(false);
      }
    }
    model_.ApplyRepeatSettings(Selection.active);
  }
  SettingsLoaded = true;
}

bool KeyboardDevice::ReadKeyboard() {
  model_.LoadProfiles(Selection.active);
  if (!Compatible) return false;
  if (!SendKeyboardCommand(keyboard_command::ReadHeader)) return false;
  KeyboardImage& mirror = model_.Mirror();
  if (!GetFeatureReport(keyboard_report::Header, BytesOf(mirror.header), sizeof mirror.header) &&
      !ReadMemory(HeaderAddress, sizeof mirror.header, BytesOf(mirror.header)))
    return false;
  return ReadMemory(UserKeyAddress, sizeof mirror.userKeys, BytesOf(mirror.userKeys)) &&
         ReadMemory(BlockAddress, sizeof mirror.blocks, BytesOf(mirror.blocks));
}

bool KeyboardDevice::AdoptKeyboard() {
  const KeyboardImage& mirror = model_.Mirror();
  if (!MirrorValid(mirror)) return false;
  ProfileRecord& profile = model_.Profile(Selection.active);
  profile.SetImage(mirror);
  // A valid sum does not make the keyboard's values valid; repaired ones are
  // written back to it.
  bool repaired = model_.RepairKeyboardValues(Selection.active);
  for (int m = 0; m < ModeCount; ++m) {
    for (int k = 0; k < MacroKeyCount; ++k) {
      ActionImage image = profile.blocks[m][k].image;
      if (NormalizeAssignment(image)) repaired = true;
      MacroRecord& key = profile.keys[m][k];
      if (!(key.image == image)) {
        key.image = image;
        if (image.Kind() == KindMacro) macros_.RegisterDeviceMacro(key);
      }
    }
  }
  profile.UpdateChecksum();
  model_.SaveProfiles(Selection.active);
  return !repaired;
}

bool KeyboardDevice::WriteKeyboard(bool makeActive) {
  // The write counts from before its opening 0x01 to after the answer to its
  // closing one: the headers those answers carry are the keyboard's reply to
  // this write, not a change made at the keyboard.
  const bool outermost = writeDepth_ == 0;
  ++writeDepth_;
  if (outermost) SendKeyboardCommand(keyboard_command::ReadHeader);

  KeyboardUi& ui = GetKeyboardUi();
  if (KeyboardView* view = ui.View()) view->ClearKeyMarks();
  retryTimer_.Stop();
  rereadTimer_.Stop();
  BusyScope busy(ui);

  const int previousActive = Selection.active;
  const int written = Selection.current;
  if (makeActive) model_.SetActiveProfile(written);
  model_.RebuildImages();
  model_.ApplyRepeatSettings(written);
  // The profile files are written during the exchange, off this thread, so
  // their flushes to disk do not stretch the gaps between the transfers.
  model_.StartProfileSave();

  const KeyboardImage image = model_.Profile(written).Image();
  if (Compatible && SendKeyboardCommand(keyboard_command::BeginWrite)) {
    headerChanged_ = false;
    WriteDifferences(image);
    WriteHeaderAgainWhileChanged(image);
    SendKeyboardCommand(keyboard_command::EndWrite);
    PaintLedFrame(true);
  }

  if (writeDepth_ == 1) SendKeyboardCommand(keyboard_command::ReadHeader);
  if (writeDepth_ > 0) --writeDepth_;

  const bool holds = IsOpen() && std::memcmp(&image, &model_.Mirror(), sizeof image) == 0;
  if (makeActive && !holds && previousActive != written) {
    // The keyboard still has the old profile active.
    model_.SetActiveProfile(previousActive);
    model_.ApplyRepeatSettings(previousActive);
  }
  model_.FinishProfileSave();
  liveActive_ = false;
  pendingLive_ = 0;
  return holds;
}

void KeyboardDevice::WriteDifferences(const KeyboardImage& image) {
  // The mirror is compared as the keyboard returned it: a part whose stored
  // checksum is damaged differs and is written again.
  KeyboardImage& mirror = model_.Mirror();
  bool headerDone = SameBytes(image.header, mirror.header);
  if (!headerDone && WriteMemory(HeaderAddress, sizeof image.header, BytesOf(image.header))) {
    mirror.header = image.header;
    headerDone = true;
  }
  if (!headerDone) return;
  bool keysDone = SameBytes(image.userKeys, mirror.userKeys);
  if (!keysDone && WriteMemory(UserKeyAddress, sizeof image.userKeys, BytesOf(image.userKeys))) {
    mirror.userKeys = image.userKeys;
    keysDone = true;
  }
  if (!keysDone) return;
  for (int m = 0; m < ModeCount; ++m) {
    for (int k = 0; k < MacroKeyCount; ++k) {
      const KeyActionBlock& block = image.blocks[m][k];
      if (SameBytes(block, mirror.blocks[m][k])) continue;
      // A failed block ends its mode; the next mode is tried.
      if (!WriteMemory(BlockAddressOf(m, k), sizeof block, BytesOf(block))) break;
      mirror.blocks[m][k] = block;
    }
  }
}

void KeyboardDevice::WriteHeaderAgainWhileChanged(const KeyboardImage& image) {
  EventPump& pump = Pump();
  while (headerChanged_) {
    headerChanged_ = false;
    if (pump.Terminating()) break;
    if (WriteMemory(HeaderAddress, sizeof image.header, BytesOf(image.header)))
      model_.Mirror().header = image.header;
    else
      pump.PumpMessages(0);
  }
}

void KeyboardDevice::RunFactoryResetSequence() {
  if (!Compatible) return;
  BusyScope busy(GetKeyboardUi());
  WaitWhileBusy();
  if (SendKeyboardCommand(keyboard_command::FactoryReset) && ReadKeyboard() && !AdoptKeyboard()) WriteKeyboard(false);
}

}  // namespace q905
