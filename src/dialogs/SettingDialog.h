#pragma once
// The multi-purpose setting dialog SettingDialog: one frameless modal window
// whose skin is built for each opening. Here it is the game profile manager
// ("skin_profile_manager.ini") and the light synchronisation dialog
// ("skin_synchronize.ini"). Both answer 1 when confirmed, else 2.

#include "device/LightSyncRecord.h"
#include "dialogs/ProfileArea.h"
#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"
#include "skin/widget/SkinnedModal.h"
#include "sys/EventPump.h"

#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace q905 {
class HsvPanel;
}

namespace q905 {

// What the dialog needs of the shell; empty hooks do nothing.
struct SettingDialogHooks {
  std::function<void(bool open)> markDialogOpen;
  std::function<void(bool on, bool remember)> setGameSwitching;
  std::function<QRect()> mainWindowRect;
  // The profile manager service on the caller's area: 1 applies it to the
  // device, -1 reloads the area from the device.
  std::function<int(int mode)> openProfileManager;
  std::function<void(int profile)> importProfile;
  std::function<void(int profile)> exportProfile;
  // "browser": a chosen program path, or an empty text.
  std::function<QString(const QString& current)> chooseProgram;
  std::function<int(const LightSyncRecord* record, int modeValue, uint8_t flag, int typeBit)> sendLightSync;
  std::function<int()> lightSyncDevices;
  std::function<void(int device)> sendTickCount;
  // Ctrl held at a click (user colour slots).
  std::function<bool()> ctrlDown;
  QString skinsFolder;  // empty: the program's skins folder
};

class SettingDialog : public QWidget {
  Q_OBJECT
 public:
  explicit SettingDialog(SettingDialogHooks hooks, QWidget* parent = nullptr);
  ~SettingDialog() override;

  // The game profile manager on a scratch copy of the area (zeroes without
  // one), placed against the rectangle (the main window's when empty). On 1
  // the scratch is copied back.
  int OpenProfileManagerDialog(const QString& skinFile, ProfileArea* area, const QRect& rect);
  // The light synchronisation dialog on a working copy of the record; on 1
  // the edited record (with the user colours and current colour) is copied back.
  int OpenLightSyncDialog(const QString& skinFile, LightSyncRecord& record);
  // Device arrival and loss while the light sync dialog is open.
  void RefreshLightSyncDevices(int presentMask, bool sendPreview);

  bool IsShowing() const { return modal_.Waiting(); }
  q905::Skin* Skin() const { return skin_.get(); }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* PathEdit() const { return pathEdit_; }
  const ProfileArea& Scratch() const { return scratch_; }
  const LightSyncRecord& Working() const { return working_; }
  uint32_t CurrentColour() const { return colour_; }
  // The skin item click, as the skin reports it.
  void OnItem(SkinItem* item);
  void Finish(int result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class Use { None, ProfileManager, LightSync };
  bool BuildSkin(const QString& skinFile, const QRect& rect);
  int RunModal();
  void PlaceEdit(QLineEdit* edit, const QString& itemName);

  // Profile manager.
  void DressProfileManager();
  void ShowProfile(int p);
  void CommitName();
  void CommitPath();
  void OnProfileItem(const QString& name);

  // Light sync.
  void DressLightSync();
  void ShowEffectSettings();
  void ShowColourPart();
  void SendPreview();
  bool ColourActive() const;
  void OnLightSyncItem(const QString& name);
  void OnColourEdit(int channel);
  void OnPreviewTimer();
  void OpenEffectMenu();

  SettingDialogHooks hooks_;
  SkinSurface* surface_;  // owned by this window
  std::unique_ptr<q905::Skin> skin_;
  ModalLoop modal_;
  Use use_ = Use::None;

  ProfileArea scratch_;
  ProfileArea* callerArea_ = nullptr;
  QLineEdit* nameEdit_;  // owned by this window
  QLineEdit* pathEdit_;

  LightSyncRecord working_;
  bool lightSyncOpen_ = false;
  bool guard_ = false;
  bool movePanel_ = true;
  bool customColour_ = true;
  int basicCell_ = 0;
  uint32_t colour_ = 0;
  int presentMask_ = 0;
  std::array<QLineEdit*, 3> colourEdits_{};  // owned by this window
  HsvPanel* colourPanel_;                    // owned by this window
  HsvPanel* colourBar_;
  void OnPanelPick(uint32_t colour);
  void PlaceOnItem(QWidget* control, const QString& itemName);
  Timer previewTimer_;
};

}  // namespace q905
