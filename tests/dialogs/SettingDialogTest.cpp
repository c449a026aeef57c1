// The setting dialog as the game profile manager and as the light
// synchronisation dialog, offscreen: each test acts inside the modal loop.

#include "dialogs/SettingDialog.h"
#include "skin/SkinItems.h"
#include "skin/widget/SkinSurface.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace q905 {
namespace {

namespace pm_items = skin_items::profile_manager;
namespace sync_items = skin_items::synchronize;

// The order of calls in a test matters: change the hooks, call Make, queue the steps with During,
// then open the dialog. Opening blocks until the dialog is finished, so steps queued after it
// would come too late.
class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR);
    // Records true only for a resume without the remember flag. A resume with that flag would be
    // stored as false and break the expected pair {false, true}.
    hooks.setGameSwitching = [this](bool on, bool remember) { switching.push_back(on && !remember); };
    hooks.markDialogOpen = [this](bool open) { dialogsOpen += open ? 1 : -1; };
  }
  void TearDown() override { ResetLanguageState(); }

  // Runs the steps inside the dialog's modal loop; the last step ends it.
  void During(std::function<void(SettingDialog&)> steps) {
    // The timer fires once the modal loop handles events, long after During has returned, so the
    // steps are captured by value. If they leave the dialog open it is finished with 2, the result
    // of Cancel; otherwise the open call would not return.
    QTimer::singleShot(0, [this, steps] {
      steps(*dialog);
      if (dialog->IsShowing()) dialog->Finish(2);
    });
  }
  SettingDialog& Make() {
    dialog = std::make_unique<SettingDialog>(hooks);
    return *dialog;
  }
  // Presses the surface itself at a point near its corner. The assertion leaves just this helper
  // if there is no surface; the calling test goes on.
  void PressOutsideEdits() {
    auto* surface = dialog->findChild<SkinSurface*>();
    ASSERT_TRUE(surface);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, 5));
  }

  SettingDialogHooks hooks;
  std::vector<bool> switching;  // true: resumed
  int dialogsOpen = 0;
  std::unique_ptr<SettingDialog> dialog;
};

// Indexes start at 0 while the names start at 1, so the selected profile 1 is shown as "Profile
// 2". It is also the one profile with a path.
ProfileArea SampleArea() {
  ProfileArea area;
  area.selected = 1;
  for (int p = 0; p < 5; ++p) area.SetName(p, QStringLiteral("Profile %1").arg(p + 1));
  area.SetPath(1, QStringLiteral("/usr/games/foo"));
  return area;
}

TEST(ProfileArea, NamesAndPathsAreCutToTheirFields) {
  ProfileArea area;
  area.SetName(0, QString(25, u'n'));
  area.SetPath(0, QString(600, u'p'));
  EXPECT_EQ(area.Name(0), QString(20, u'n'));
  EXPECT_EQ(area.Path(0), QString(520, u'p'));
  area.SetName(0, QStringLiteral("ab"));
  EXPECT_EQ(area.Name(0), QStringLiteral("ab"));  // the rest of the field is cleared
  // Position 2 held an n from the longer name before. Reading the raw field shows that the old
  // characters are erased and not merely hidden behind an end mark.
  EXPECT_EQ(area.names[0][2], 0);
  // The indexes run from 0 to 4. Writing to 5 is ignored and reading it gives an empty string.
  area.SetName(5, QStringLiteral("x"));
  EXPECT_TRUE(area.Name(5).isEmpty());
}

TEST_F(Dialog, TypedNamesAreCommittedByEnterOrAPressOutsideAndRevertedByEsc) {
  ProfileArea area = SampleArea();
  Make();
  During([this](SettingDialog& d) {
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Profile 2"));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("/usr/games/foo"));
    EXPECT_TRUE(d.Skin()->IsItemChecked(pm_items::Profile2));

    // Text put into the edit reaches the scratch copy only when it is committed. FireItem triggers
    // an item without a mouse press, so the press that commits the name has to be made separately
    // before it.
    d.NameEdit()->setText(QStringLiteral("Racing"));
    PressOutsideEdits();  // the press before a profile item's click
    d.Skin()->FireItem(pm_items::Profile4);
    EXPECT_EQ(d.Scratch().Name(1), QStringLiteral("Racing"));
    EXPECT_EQ(d.Skin()->FindItem(pm_items::Profile2)->Caption, QStringLiteral("Racing"));
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Profile 4"));

    // Esc brings back the last committed name, and the scratch copy keeps it.
    d.NameEdit()->setText(QStringLiteral("Oops"));
    QTest::keyClick(d.NameEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Profile 4"));
    EXPECT_EQ(d.Scratch().Name(3), QStringLiteral("Profile 4"));

    d.PathEdit()->setText(QStringLiteral("C:\\Games\\bar.exe"));
    QTest::keyClick(d.PathEdit(), Qt::Key_Return);
    EXPECT_EQ(d.Scratch().Path(3), QStringLiteral("C:\\Games\\bar.exe"));
    d.Skin()->FireItem(pm_items::Ok);
  });
  // Ok returns 1 and copies the scratch data to the caller's area: the new name of profile 1, the
  // new path of profile 3 and the selection, which moved to 3 with the click on the fourth
  // profile.
  EXPECT_EQ(dialog->OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect()), 1);
  EXPECT_EQ(area.Name(1), QStringLiteral("Racing"));
  EXPECT_EQ(area.Path(3), QStringLiteral("C:\\Games\\bar.exe"));
  EXPECT_EQ(area.selected, 3);
  EXPECT_EQ(switching, (std::vector<bool>{false, true}));  // suspended while open
  EXPECT_EQ(dialogsOpen, 0);
}

TEST_F(Dialog, CancelKeepsTheCallersAreaButApplyHasAlreadyWrittenIt) {
  ProfileArea area = SampleArea();
  std::vector<int> modes;
  hooks.openProfileManager = [&modes](int mode) {
    modes.push_back(mode);
    return 0;
  };
  Make();
  During([](SettingDialog& d) {
    d.NameEdit()->setText(QStringLiteral("Applied"));
    QTest::keyClick(d.NameEdit(), Qt::Key_Return);
    // Apply writes the scratch copy to the caller's area at once and calls the profile manager
    // hook with mode 1. The name entered after it stays in the scratch copy, so Cancel loses
    // "Dropped" but not "Applied".
    d.Skin()->FireItem(pm_items::ProfileApply);
    d.NameEdit()->setText(QStringLiteral("Dropped"));
    QTest::keyClick(d.NameEdit(), Qt::Key_Return);
    d.Skin()->FireItem(pm_items::Cancel);
  });
  EXPECT_EQ(dialog->OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect()), 2);
  EXPECT_EQ(modes, std::vector<int>{1});
  EXPECT_EQ(area.Name(1), QStringLiteral("Applied"));
}

TEST_F(Dialog, ImportReloadsTheDevicesDataKeepsTheProfileAndAppliesIt) {
  ProfileArea area = SampleArea();
  QStringList calls;
  hooks.importProfile = [&calls](int p) { calls << QStringLiteral("import %1").arg(p); };
  // Plays the device. Mode -1 stands for reloading, so it rewrites the same area that was handed
  // to the dialog and deliberately selects profile 0, to show that the dialog keeps its own
  // selection of 1.
  hooks.openProfileManager = [&calls, &area](int mode) {
    calls << QStringLiteral("manager %1").arg(mode);
    if (mode == -1) {
      // The device's data as it is after the import, with its own current profile.
      area.SetName(1, QStringLiteral("Imported"));
      area.SetPath(1, QStringLiteral("/opt/imported"));
      area.selected = 0;
    }
    return area.selected;
  };
  Make();
  During([](SettingDialog& d) {
    d.Skin()->FireItem(pm_items::Import);
    EXPECT_EQ(d.Scratch().selected, 1);
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Imported"));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("/opt/imported"));
  });
  dialog->OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect());
  // The order is the point: import first, then reload what the import changed, then apply it with
  // mode 1. The steps do not close the dialog, so During ends it.
  EXPECT_EQ(calls, (QStringList{"import 1", "manager -1", "manager 1"}));
  EXPECT_EQ(area.selected, 1);  // what mode 1 applied
}

TEST_F(Dialog, BrowserCommitsTheChosenProgramAndAMissingSkinReturnsAtOnce) {
  ProfileArea area = SampleArea();
  // The hook is given the path of the selected profile, and the path it returns is committed
  // without a key press.
  hooks.chooseProgram = [](const QString& current) {
    EXPECT_EQ(current, QStringLiteral("/usr/games/foo"));
    return QStringLiteral("/usr/games/bar");
  };
  Make();
  During([](SettingDialog& d) {
    d.Skin()->FireItem(pm_items::Browser);
    EXPECT_EQ(d.Scratch().Path(1), QStringLiteral("/usr/games/bar"));
    d.Skin()->FireItem(pm_items::Ok);
  });
  EXPECT_EQ(dialog->OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect()), 1);
  EXPECT_EQ(area.Path(1), QStringLiteral("/usr/games/bar"));

  // No steps are queued for the second opening, so it has to return on its own. Game switching
  // must still be suspended and resumed as a pair, or it would stay off after a failed opening.
  switching.clear();
  EXPECT_EQ(dialog->OpenProfileManagerDialog(QStringLiteral("no_such_skin.ini"), &area, QRect()), 2);
  EXPECT_EQ(switching, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialogsOpen, 0);
}

class LightSyncDialog : public Dialog {
 protected:
  void SetUp() override {
    Dialog::SetUp();
    hooks.sendLightSync = [this](const LightSyncRecord* record, int mode, uint8_t flag, int type) {
      // Stores a copy, because the dialog goes on changing its record. A null record is kept as
      // nullopt, which the tests use to recognise the return to the stored lighting.
      sent.push_back(record ? std::optional<LightSyncRecord>(*record) : std::nullopt);
      EXPECT_EQ(type, -1);
      if (record) {
        // Checks two values at once: the sum is 1 only for mode 0 with flag 1.
        EXPECT_EQ(mode * 256 + flag, 1);
      }
      return 1;
    };
    hooks.lightSyncDevices = [] { return 0x01; };  // only a keyboard
    hooks.ctrlDown = [this] { return ctrl; };
    hooks.sendTickCount = [this](int) { ++ticks; };
  }
  VirtualClock clock;
  // Declared after the clock it installs, since members are constructed in the order of their
  // declaration.
  ScopedInstall<EventPump> pump{clock};
  std::vector<std::optional<LightSyncRecord>> sent;
  bool ctrl = false;
  int ticks = 0;
};

TEST_F(LightSyncDialog, ModesAndEffectsEnableTheirControlsAndChangesArePreviewed) {
  LightSyncRecord record;
  record.deviceMask = 0x03;  // keyboard and mouse; only the keyboard is here
  Make();
  During([this](SettingDialog& d) {
    Skin& s = *d.Skin();
    // The steps run inside the modal loop, so the preview made while opening has already been
    // sent. The counts below build on this one.
    EXPECT_EQ(sent.size(), 1u);  // the preview at opening
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(s.IsItemEnabled(sync_items::DeviceIconKeyboard));
    EXPECT_TRUE(s.IsItemChecked(sync_items::DeviceIconKeyboard));
    EXPECT_FALSE(s.IsItemEnabled(sync_items::DeviceIconMouse));  // its bit is set, but no mouse is here
    EXPECT_FALSE(s.IsItemChecked(sync_items::DeviceIconMouse));
    EXPECT_TRUE(s.IsItemEnabled(sync_items::Red));

    // Switching the mode disables the colour controls and sends one more preview, which makes two.
    s.FireItem(sync_items::LedRgbMode);
    EXPECT_FALSE(s.IsItemEnabled(sync_items::Red));
    EXPECT_FALSE(s.IsItemEnabled(sync_items::UserDef1));
    EXPECT_EQ(d.Working().modeFlag, 1);
    EXPECT_EQ(sent.size(), 2u);
    s.FireItem(sync_items::LedSingleMode);
    EXPECT_TRUE(s.IsItemEnabled(sync_items::Red));
    EXPECT_TRUE(s.IsItemEnabled(sync_items::LightSpeedTrackBar));  // breathe has a speed
    // Sets the position first and fires the item afterwards, as a moved slider would; the handler
    // reads the position from the item.
    d.Skin()->FindItem(sync_items::LightBrightTrackBar)->SliderPosition = 1;
    s.FireItem(sync_items::LightBrightTrackBar);
    EXPECT_EQ(d.Working().brightness, 1);
    EXPECT_EQ(sent.back()->brightness, 1);
    s.FireItem(sync_items::Ok);
  });
  EXPECT_EQ(dialog->OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), record), 1);
  EXPECT_EQ(record.brightness, 1);
  EXPECT_EQ(record.modeFlag, 0);
  // The mask 0x03 comes back whole although the mouse icon was neither enabled nor checked.
  EXPECT_EQ(record.deviceMask, 0x03u);  // untouched bits are carried through
}

TEST_F(LightSyncDialog, ColourEditsClampAndPreviewOnceAfterABurst) {
  LightSyncRecord record;
  Make();
  During([this](SettingDialog& d) {
    // Takes the third edit among the dialog's children, so this depends on the order in which they
    // are created. With fewer edits value returns null, and the assertion leaves the steps while
    // During still closes the dialog.
    QLineEdit* red = d.findChildren<QLineEdit*>().value(2);
    ASSERT_TRUE(red);
    const size_t before = sent.size();
    red->setFocus();
    red->selectAll();
    // The value is limited while typing: 300 becomes 255, and deleting the whole text gives 0
    // instead of an empty edit.
    QTest::keyClicks(red, QStringLiteral("300"));
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    red->selectAll();
    QTest::keyClick(red, Qt::Key_Backspace);
    EXPECT_EQ(red->text(), QStringLiteral("0"));
    QTest::keyClicks(red, QStringLiteral("7"));
    // Typing takes no time on the virtual clock, so nothing has been sent yet. Advancing it by 100
    // ms releases a single preview for the whole burst, with the last value 7 in the low byte,
    // which holds red.
    EXPECT_EQ(sent.size(), before);
    clock.Advance(100);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(d.CurrentColour() & 0xFF, 7u);
    EXPECT_EQ(sent.back()->colour, d.CurrentColour());
  });
  EXPECT_EQ(dialog->OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), record), 2);
}

TEST_F(LightSyncDialog, CtrlClickStoresTheColourInASlotWithoutPreviewAndCancelRestores) {
  LightSyncRecord record;
  const LightSyncRecord original = record;
  Make();
  During([this, &record](SettingDialog& d) {
    const size_t before = sent.size();
    ctrl = true;
    d.Skin()->FireItem(sync_items::UserDef3);
    // The third slot is index 2. With Ctrl held the click copies the current colour into the slot
    // and sends nothing.
    EXPECT_EQ(d.Working().userColours[2], record.colour);
    EXPECT_EQ(sent.size(), before);
    ctrl = false;
    d.Skin()->FireItem(sync_items::UserDef1);  // without Ctrl: the slot's colour becomes current and is previewed
    EXPECT_EQ(d.CurrentColour(), 0x0000FFu);
    EXPECT_EQ(sent.size(), before + 1);
    d.Skin()->FireItem(sync_items::Cancel);
  });
  EXPECT_EQ(dialog->OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), record), 2);
  // The slot was changed in the working copy, so Cancel leaves the caller's record as it was.
  EXPECT_EQ(record, original);
  ASSERT_FALSE(sent.empty());
  EXPECT_FALSE(sent.back().has_value());  // the devices go back to their stored lighting
  EXPECT_EQ(switching, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace q905
