// The game profile manager service: the dialog edits the current device's
// profile names and bound program paths in a scratch area; applying writes
// them back to the device's profiles and selects the chosen profile.

#include "app/ProfileManagerService.h"

#include "app/MainWindow.h"
#include "app/ProgramFileDialog.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "dialogs/SettingDialog.h"
#include "keyboard/KeyboardDevice.h"

namespace q905 {
namespace {

// One area lasts for the whole run, so a later call can apply what an earlier one loaded or
// edited.
ProfileArea& Scratch() {
  static ProfileArea area;
  return area;
}

}  // namespace

QString ChooseGameProgram(ShellState& state, QWidget* parent, const QString& current) {
  const DialogScope open(state);
  return ChooseProgramFile(parent, QString(), current);
}

int ShellServices::OpenProfileManager(int mode, const QRect& rect) {
  auto* keyboard = dynamic_cast<KeyboardDevice*>(CurrentDevice());
  if (!keyboard) return -1;
  KeyboardModel& model = keyboard->Model();
  ProfileArea& area = Scratch();
  if (mode < 1) {
    area = ProfileArea{};
    area.selected = keyboard->Selection.current;
    for (int p = 0; p < ProfileCount; ++p) {
      area.SetName(p, model.Profile(p).Name());
      area.SetPath(p, model.Profile(p).GamePath());
    }
  }
  if (mode == 0) {
    if (!settingDialog_ ||
        settingDialog_->OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, rect) != 1)
      return -1;
  }
  if (mode >= 0) {
    for (int p = 0; p < ProfileCount; ++p) {
      ProfileRecord& record = model.Profile(p);
      if (record.Name() == area.Name(p) && record.GamePath() == area.Path(p)) continue;
      record.SetName(area.Name(p));
      record.SetGamePath(area.Path(p));
      record.UpdateChecksum();
    }
    model.ProgramBindingsChanged();
    model.SaveProfiles(-1);
  }
  RefreshProfileSelector();
  const int selected = std::clamp(area.selected, 0, ProfileCount - 1);
  if (mode >= 0 && mainWindow_) mainWindow_->SelectProfile(selected, -1);
  return selected;
}

}  // namespace q905
