#include "KeyboardFixture.h"
#include "device/Q905Device.h"
#include "macro/Checksum.h"
#include "sys/AtomicFile.h"
#include "sys/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::KeyboardTest;
using test::Le16At;

TEST_F(KeyboardTest, ProfileFilePaths) {
  EXPECT_EQ(ProfileFilePath(0), Folder() + "Default1.Q905");
  EXPECT_EQ(ProfileFilePath(4), Folder() + "Default5.Q905");
  EXPECT_EQ(ProfileFilePath(5), Folder());
  EXPECT_EQ(ProfileFilePath(-1), Folder());
  Q905Device device;
  EXPECT_FALSE(device.IsForeignFile(Folder() + "Default2.Q905"));
  EXPECT_TRUE(device.IsForeignFile(Folder() + "default2.Q905"));
  EXPECT_TRUE(device.IsForeignFile(Folder() + "Other.Q905"));
}

TEST_F(KeyboardTest, SaveAndLoadRoundTrip) {
  model.Profile(2).SetName(QStringLiteral("Shooter"));
  model.Profile(2).SetGamePath(QStringLiteral("/games/shooter"));
  model.Profile(2).repeatSpeed.Set(12);
  model.SaveProfiles(2);
  const QByteArray bytes = Read(ProfileFilePath(2));
  ASSERT_EQ(bytes.size(), 64861);
  EXPECT_EQ(Le16At(bytes, 64859), Checksum16(bytes.constData(), 64859));
  EXPECT_FALSE(QFileInfo::exists(ProfileFilePath(1)));

  KeyboardModel loaded;
  loaded.LoadProfiles(2);
  EXPECT_EQ(loaded.Profile(2).Name(), "Shooter");
  EXPECT_EQ(loaded.Profile(2).repeatSpeed.Get(), 12);
  EXPECT_EQ(SerializeProfile(loaded.Profile(2)), bytes);
  EXPECT_EQ(loaded.Profile(2).GamePath(), "/games/shooter");
}

TEST_F(KeyboardTest, DamagedProfileFilesBecomeFactoryProfilesOnDisk) {
  ProfileRecord custom;
  KeyboardModel::ResetProfile(custom, 0);
  custom.SetName(QStringLiteral("Custom"));
  custom.UpdateChecksum();
  const QByteArray valid = SerializeProfile(custom);
  QByteArray badSum = valid;
  // One byte changes while the stored checksum stays as it was, so the size is right and only the
  // sum can give the damage away.
  badSum[100] = char(badSum[100] + 1);

  // The first two sizes are one byte above and one below 64861, so the length must match exactly.
  // The write flag separates an empty file from one that does not exist.
  const struct {
    const char* what;
    QByteArray bytes;
    bool write;
  } cases[] = {
      {"64862 bytes", valid + QByteArray(1, '\0'), true},
      {"64860 bytes", valid.left(64860), true},
      {"wrong checksum", badSum, true},
      {"empty", QByteArray(), true},
      {"missing", QByteArray(), false},
  };
  ProfileRecord factory;
  KeyboardModel::ResetProfile(factory, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = ProfileFilePath(0);
    // The previous round left a repaired file here; without the removal the missing case would
    // find it.
    QFile::remove(path);
    if (c.write) {
      ASSERT_TRUE(Write(path, c.bytes));
    }
    // This name must vanish, which shows that a rejected file still replaces the record in memory
    // and does not leave it as it was.
    model.Profile(0).SetName(QStringLiteral("in memory"));
    model.LoadProfiles(0);
    EXPECT_EQ(model.Profile(0).Name(), "PROFILE1");
    EXPECT_EQ(Read(path), SerializeProfile(factory));
  }
  // The counterpart to the cases: the undamaged bytes load as they are, so the rejections above
  // come from the damage alone.
  ASSERT_TRUE(Write(ProfileFilePath(0), valid));
  model.LoadProfiles(0);
  EXPECT_EQ(model.Profile(0).Name(), "Custom");
}

TEST_F(KeyboardTest, LoadingFillsTheMirrorAndTheCommittedRepeatPair) {
  // An index of -1 stands for all profiles. Files that do not exist yet are created on the way.
  model.LoadProfiles(-1);
  for (int p = 0; p < ProfileCount; ++p) EXPECT_TRUE(QFileInfo::exists(ProfileFilePath(p)));

  KeyboardModel other;
  other.Profile(3).header.settings[header_byte::Brightness] = 2;
  // The header has a checksum of its own inside the record, which must be renewed after a settings
  // byte changes.
  other.Profile(3).header.UpdateChecksum();
  other.Profile(3).repeatDelay.Set(3);
  other.Profile(3).repeatSpeed.Set(7);
  other.SaveProfiles(3);

  // The mirror and the committed repeat pair come from the active profile, so it has to be chosen
  // before the load.
  shell.SetActiveProfile(3);
  model.LoadProfiles(-1);
  EXPECT_EQ(model.Mirror().header.settings[header_byte::Brightness], 2);
  EXPECT_EQ(model.CommittedDelay(), 3);
  EXPECT_EQ(model.CommittedSpeed(), 7);
  model.LoadProfiles(5);  // nothing happens above 4
}

TEST_F(KeyboardTest, ImportCarriesNameAndGamePath) {
  KeyboardModel other;
  other.Profile(3).SetName(QStringLiteral("Racing"));
  other.Profile(3).SetGamePath(QStringLiteral("/games/race"));
  const QString path = Folder() + "export.Q905";
  ASSERT_TRUE(other.TransferProfileFile(false, 3, path));

  ASSERT_TRUE(model.TransferProfileFile(true, 0, path));
  EXPECT_EQ(model.Profile(0).Name(), "Racing");
  EXPECT_EQ(model.Profile(0).GamePath(), "/games/race");
  EXPECT_EQ(shell.pageRefreshes, 1);

  QByteArray damaged = Read(path);
  damaged.chop(1);
  ASSERT_TRUE(Write(path, damaged));
  model.Profile(1).SetName(QStringLiteral("Unchanged"));
  EXPECT_FALSE(model.TransferProfileFile(true, 1, path));
  EXPECT_FALSE(model.TransferProfileFile(true, 1, Folder() + "missing.Q905"));
  EXPECT_EQ(model.Profile(1).Name(), "Unchanged");
  EXPECT_FALSE(model.TransferProfileFile(true, 5, path));
}

TEST_F(KeyboardTest, ExportThatCannotBeWrittenFails) {
  // No ordinary folder can be created under /proc, so the export has nowhere to write and must
  // report false.
  EXPECT_FALSE(model.TransferProfileFile(false, -1, QStringLiteral("/proc/q905-none/x.Q905")));
}

TEST_F(KeyboardTest, ModelConfigReadRules) {
  // Profiles run from 0 to 4 and pages from 0 to 2. Values out of range, not numeric or absent
  // become profile 0 and page 2. Section and key names match in any case, and spaces around the
  // equals sign are accepted.
  const struct {
    const char* content;
    int profile;
    int page;
  } cases[] = {
      {"[Setting]\nActiveProfile=7\nActivePage=3\n", 0, 2},
      {"[Setting]\nActiveProfile=4\nActivePage=0\n", 4, 0},
      {"[Setting]\nActiveProfile=-1\nActivePage=-1\n", 0, 2},
      {"[setting]\nactiveprofile = 3\nACTIVEPAGE=1\n", 3, 1},
      {"[Setting]\nActiveProfile=two\n", 0, 2},
      {"", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ASSERT_TRUE(Write(ModelConfigFile(), QByteArray(c.content)));
    const ModelConfig config = ReadModelConfig();
    EXPECT_EQ(config.activeProfile, c.profile);
    EXPECT_EQ(config.activePage, c.page);
  }
  QFile::remove(ModelConfigFile());
  EXPECT_EQ(ReadModelConfig().activePage, 2);
}

TEST_F(KeyboardTest, SetActiveProfileWritesBothKeys) {
  // The page is set on the shell alone; SetActiveProfile must pick it up there and store it along
  // with the profile.
  shell.SetActivePage(1);
  model.SetActiveProfile(3);
  EXPECT_EQ(shell.ActiveProfile(), 3);
  const QString path = ModelConfigFile();
  EXPECT_EQ(ReadIniString(path, "Setting", "ActiveProfile"), "3");
  EXPECT_EQ(ReadIniString(path, "Setting", "ActivePage"), "1");
  model.SetActiveProfile(7);
  EXPECT_EQ(shell.ActiveProfile(), 3);

  // Moves the shell away from the stored profile, so the 3 expected below can only come from the
  // file.
  shell.SetActiveProfile(0);
  shell.SetCurrentProfile(0);
  model.StartFromModelConfig();
  EXPECT_EQ(shell.ActiveProfile(), 3);
  EXPECT_EQ(shell.CurrentProfile(), 3);
  EXPECT_EQ(shell.ActivePage(), 1);
}

TEST_F(KeyboardTest, DeleteConfigFilesRemovesTheModelsFiles) {
  model.SaveProfiles(-1);
  model.WriteModelConfig();
  ASSERT_TRUE(Write(Folder() + "macro.vek", "x"));
  Q905Device().DeleteConfigFiles();
  for (int p = 0; p < ProfileCount; ++p) EXPECT_FALSE(QFileInfo::exists(ProfileFilePath(p)));
  EXPECT_FALSE(QFileInfo::exists(ModelConfigFile()));
  EXPECT_TRUE(QFileInfo::exists(Folder() + "macro.vek"));
}

TEST_F(KeyboardTest, ResettingTheCurrentProfileSavesItsFactoryFile) {
  shell.SetCurrentProfile(2);
  model.Profile(2).SetName(QStringLiteral("Edited"));
  // Profile 1 is edited but is not current, so it must keep its edit and get no file.
  model.Profile(1).SetName(QStringLiteral("Other"));
  model.ResetCurrentProfile();
  EXPECT_EQ(model.Profile(2).Name(), "PROFILE3");
  EXPECT_EQ(model.Profile(1).Name(), "Other");
  ProfileRecord factory;
  KeyboardModel::ResetProfile(factory, 2);
  EXPECT_EQ(Read(ProfileFilePath(2)), SerializeProfile(factory));
  EXPECT_FALSE(QFileInfo::exists(ProfileFilePath(1)));
}

TEST_F(KeyboardTest, SavingCreatesTheFolder) {
  const QString nested = Folder() + "config/";
  SetConfigFolderOverride(nested);
  model.SaveProfiles(1);
  EXPECT_EQ(QFileInfo(nested + "Default2.Q905").size(), 64861);
}

// The save a keyboard write makes around its exchange: the files are written
// by the time it finishes, a profile edited meanwhile is written as it ends,
// and a file that could not be written is reported once, not tried again.
TEST_F(KeyboardTest, AStartedSaveIsCompleteWhenFinished) {
  model.SaveProfiles(-1);
  model.Profile(1).SetName(QStringLiteral("Before"));
  model.StartProfileSave();
  model.Profile(3).SetName(QStringLiteral("Meanwhile"));
  EXPECT_TRUE(model.FinishProfileSave());
  KeyboardModel loaded;
  loaded.LoadProfiles(-1);
  EXPECT_EQ(loaded.Profile(1).Name(), "Before");
  EXPECT_EQ(loaded.Profile(3).Name(), "Meanwhile");
  EXPECT_TRUE(model.TakeWriteFailures().isEmpty());

  // A folder where the file should be: the write fails.
  QFile::remove(ProfileFilePath(2));
  ASSERT_TRUE(QDir().mkpath(ProfileFilePath(2)));
  model.Profile(2).SetName(QStringLiteral("Lost"));
  model.StartProfileSave();
  EXPECT_FALSE(model.FinishProfileSave());
  EXPECT_EQ(model.TakeWriteFailures(), QStringList{ProfileFilePath(2)});
  EXPECT_FALSE(WriteFailure(ProfileFilePath(2)).isEmpty());

  // Failures asked for while a save runs wait for it.
  model.Profile(2).SetName(QStringLiteral("Again"));
  model.StartProfileSave();
  EXPECT_EQ(model.TakeWriteFailures(), QStringList{ProfileFilePath(2)});
}

}  // namespace
}  // namespace q905
