// Writes valid seed files for the records and emulator state targets, made
// by the program's own code, so the fuzzer starts from files that pass the
// size and sum checks and reach what comes after them:
//   make_seeds RECORDS_DIR STATE_DIR
// Profiles carry every assignment menu entry at least once, with launch
// paths, send strings, key combinations and macros, and one has every field
// at an edge no dialog writes; the macro store and the export files hold
// recorded macros; the state files are the factory state and one holding a
// written profile.

#include "emulator/KeyboardState.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/ProfileRecord.h"
#include "macro/MacroStore.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace q905;

bool WriteSeed(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
  std::fprintf(stderr, "make_seeds: cannot write %s\n", qPrintable(path));
  return false;
}

std::vector<const AssignmentMenuEntry*> MenuLeaves() {
  std::vector<const AssignmentMenuEntry*> leaves;
  VisitAssignmentMenu([&](const AssignmentMenuEntry& entry) {
    if (!entry.group) leaves.push_back(&entry);
    return false;
  });
  return leaves;
}

// Key k of mode m takes the menu entry; the entries that need more than
// their template get what their dialogs would give them.
void Assign(ProfileRecord& profile, int m, int k, const AssignmentMenuEntry& entry) {
  MacroRecord& key = profile.keys[m][k];
  key.image = entry.image;
  const QString item = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
  if (item == QLatin1String("AssignLaunch") || item == QLatin1String("AssignString")) {
    key.image = WithKeyIndex(entry.image, k);
    Le16* field = item == QLatin1String("AssignLaunch") ? profile.launchPaths[m][k] : profile.sendStrings[m][k];
    WriteUtf16Field(field, PathUnits, PathMaxChars,
                    item == QLatin1String("AssignLaunch") ? QStringLiteral("/usr/bin/xterm") : QStringLiteral("gg wp"));
  }
  switch (key.image.Kind()) {
    case KindKeyCombination:
      key.header.comboCtrl = 1;
      key.header.comboAlt = 1;
      key.image.SetEvent(4, MakeKeyEvent(0x04, false));
      break;
    case KindKeyboardFire:
      key.image.eventCount = 1;
      key.image.SetEvent(0, MakeKeyEvent(0x2C, false));
      break;
    case KindMacro:
      key.SetName(QStringLiteral("combo %1").arg(k + 1));
      key.image.eventCount = 3;
      key.image.SetEvent(0, MakeKeyEvent(0x1E, false));
      key.image.SetEvent(1, MakeDelayEvent(40));
      key.image.SetEvent(2, MakeKeyEvent(0x1E, true));
      break;
    default: break;
  }
}

bool WriteProfiles(const QString& dir, KeyboardModel& model) {
  ProfileRecord factory{};
  KeyboardModel::ResetProfile(factory, 0);
  bool ok = WriteSeed(dir + QStringLiteral("/profile-factory.Q905"), SerializeProfile(factory));
  // Every field at an edge no dialog writes, as a damaged or foreign file has.
  ProfileRecord edges = factory;
  edges.repeatDelay.Set(INT32_MAX);
  edges.repeatSpeed.Set(INT32_MIN);
  std::memset(edges.header.settings, 0xFF, sizeof edges.header.settings);
  for (Le16& unit : edges.name) unit.Set(0xFFFF);
  for (int m = 0; m < ModeCount; ++m)
    for (int k = 0; k < MacroKeyCount; ++k) edges.keys[m][k].image.eventCount = 0xFF;
  edges.header.UpdateChecksum();
  edges.UpdateChecksum();
  ok = WriteSeed(dir + QStringLiteral("/profile-edges.Q905"), SerializeProfile(edges)) && ok;

  const std::vector<const AssignmentMenuEntry*> leaves = MenuLeaves();
  const int keysPerProfile = ModeCount * MacroKeyCount;
  for (int p = 0; p < ProfileCount; ++p) {
    ProfileRecord& profile = model.Profile(p);
    KeyboardModel::ResetProfile(profile, p);
    for (int m = 0; m < ModeCount; ++m)
      for (int k = 0; k < MacroKeyCount; ++k)
        Assign(profile, m, k, *leaves[size_t(p * keysPerProfile + m * MacroKeyCount + k) % leaves.size()]);
    uint8_t* header = profile.header.settings;
    header[header_byte::CurrentMode] = uint8_t(p % ModeCount);
    header[header_byte::GameMode] = uint8_t(p % 2);
    header[header_byte::GameOptions] = uint8_t(0x47 >> p);
    for (int m = 0; m < ModeCount; ++m) header[header_byte::Effect0 + m] = uint8_t((p + m) % 7);
    header[header_byte::UserMode] = uint8_t(p == 4);
    profile.SetName(QStringLiteral("Seed %1").arg(p + 1));
    profile.SetGamePath(QStringLiteral("/opt/games/game%1").arg(p + 1));
    profile.repeatDelay.Set(p % 4);
    profile.repeatSpeed.Set(p * 7);
  }
  model.RebuildImages();
  for (int p = 0; p < ProfileCount; ++p)
    ok = WriteSeed(dir + QStringLiteral("/profile-menu%1.Q905").arg(p + 1), SerializeProfile(model.Profile(p))) && ok;
  return ok;
}

bool WriteMacros(const QString& dir) {
  MacroStore store;
  const std::vector<std::vector<uint16_t>> macros = {
      {MakeKeyEvent(0x04, false), MakeDelayEvent(20), MakeKeyEvent(0x04, true)},
      {MakeKeyEvent(0xE0, false), MakeKeyEvent(0x06, false), MakeKeyEvent(0x06, true), MakeKeyEvent(0xE0, true)},
      {MakeKeyEvent(0x80E9, false), MakeDelayEvent(0x3FFF), MakeKeyEvent(0x80E9, true)},
  };
  std::vector<uint16_t> longest;
  for (int i = 0; i < MaxMacroEvents; ++i)
    longest.push_back(i % 2 ? MakeDelayEvent(i) : MakeKeyEvent(0x1E, i % 4 == 2));
  bool ok = true;
  int n = 0;
  for (const std::vector<uint16_t>& events : {macros[0], macros[1], macros[2], longest}) {
    const int index = store.AppendMacro(QStringLiteral("macro %1").arg(++n));
    store.LoadSelectedMacro(index);
    ok = index >= 0 && store.BuildMacroImage(events, QStringLiteral("%1").arg(n)) && ok;
    ok = WriteSeed(dir + QStringLiteral("/macro%1.macro").arg(n), SerializeMacroExport(store.Slot(index))) && ok;
  }
  return WriteSeed(dir + QStringLiteral("/macro.vek"), store.SerializeStore()) && ok;
}

bool WriteStates(const QString& dir, const KeyboardModel& model) {
  KeyboardState state = KeyboardState::Factory();
  bool ok = WriteSeed(dir + QStringLiteral("/factory.state"), state.Serialize());
  // The keyboard image of a written profile, as the keyboard keeps it.
  const KeyboardImage image = model.Profile(1).Image();
  std::memcpy(state.Header(), &image.header, sizeof image.header);
  std::memcpy(state.memory.data() + emulated_memory::UserKeys, &image.userKeys, sizeof image.userKeys);
  std::memcpy(state.memory.data() + emulated_memory::Blocks, image.blocks, sizeof image.blocks);
  state.statusLeds = {1, 1, 0, 1, 255};
  state.version = 0x0107;
  return WriteSeed(dir + QStringLiteral("/profile.state"), state.Serialize()) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds RECORDS_DIR STATE_DIR\n");
    return 2;
  }
  const QString records = QString::fromLocal8Bit(argv[1]);
  const QString states = QString::fromLocal8Bit(argv[2]);
  KeyboardModel model;
  bool ok = WriteProfiles(records, model);
  ok = WriteMacros(records) && ok;
  ok = WriteStates(states, model) && ok;
  return ok ? 0 : 1;
}
