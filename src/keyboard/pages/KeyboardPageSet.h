#pragma once
// The keyboard's three pages (performance, lighting, assignment) and the
// keyboard view, built as skins on the main window. The page skins live in
// the device's page slots; the set keeps the view, the shell controls it
// obtained and the state of the menus it opened.

#include "device/KeyboardLimits.h"
#include "keyboard/KeyboardPages.h"
#include "keyboard/KeyMap.h"
#include "keyboard/KeyboardUi.h"
#include "keyboard/pages/PageServices.h"
#include "skin/Skin.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <array>
#include <memory>

namespace q905 {

class KeyboardDevice;
class KeyboardModel;
struct ProfileRecord;

enum KeyboardPage { PerformancePage = 0, LightingPage = 1, AssignmentPage = 2 };

// The keyboard view's items painted from the LED frame.
class KeyboardViewSkin final : public KeyboardView {
 public:
  explicit KeyboardViewSkin(std::unique_ptr<q905::Skin> skin);
  q905::Skin& Skin() { return *skin_; }
  void PaintKey(int keyName, uint8_t red, uint8_t green, uint8_t blue, int opacity) override;
  void PaintStatusLed(int index, uint8_t red, uint8_t green, uint8_t blue, int opacity) override;
  void Redraw() override;
  void ClearKeyMarks() override;
  void SetKeysEnabled(bool enabled);
  void SetKeyEnabled(int keyName, bool enabled);
  void SetKeyMarked(int keyName, bool marked);

 private:
  std::unique_ptr<q905::Skin> skin_;
  std::array<SkinItem*, 126> keys_{};
  std::array<SkinItem*, StatusLedCount> statusLeds_{};
};

class KeyboardPageSet final : public KeyboardPages {
 public:
  KeyboardPageSet(KeyboardDevice& device, PageServices& services);
  ~KeyboardPageSet() override;

  int Build(const QString& skinsFolder, PageHost& host) override;
  void PrepareShow(int page) override;
  void PreparePictures(int page) override;
  void PageShown(int page) override;
  void Refresh(int which) override;
  void RefreshSettingDisplays() override;
  void RefreshTexts() override;
  void SetFont(const QString& fontName, int charset) override;
  KeyboardView* View() override { return view_.get(); }
  int MenuKey() const override { return menuKey_; }

  q905::Skin* Page(int page) const { return page >= 0 && page < KeyboardPageCount ? pages_[size_t(page)] : nullptr; }
  KeyboardViewSkin* ViewSkin() { return view_.get(); }
  QLineEdit* RepeatEdit() const { return repeatEdit_; }
  QMenu* EffectMenu() const { return effectMenu_; }
  const PagePicker& Picker() const { return picker_; }

  // Assignment page.
  void RefreshKeyCaptions(int keyName = -1);
  void OpenAssignmentMenu(int keyName, q905::Skin& skin, const SkinItem* item);
  void ApplyMenuChoice(const AssignmentChoice& choice, int keyName);
  // Lighting page.
  void RefreshLighting() override;
  // Performance page.
  void RefreshRepeat();

  static QString RepeatDelayCaption(int delay);
  static QString RepeatSpeedCaption(int speed);

 private:
  bool ObtainControls(QWidget* window);
  void PreparePerformance(q905::Skin& s);
  void PrepareLighting(q905::Skin& s);
  void PrepareAssignment(q905::Skin& s);
  void CaptionPerformance(q905::Skin& s);
  void CaptionLighting(q905::Skin& s);
  void CaptionAssignment(q905::Skin& s);
  void FillEffectMenu();
  void RefreshGameMode();
  void RefreshGameOptions();
  void RefreshColourPreview(int colourIndex);
  void HidePicker();
  void OnPerformanceItem(SkinItem* item);
  void OnLightingItem(q905::Skin& skin, SkinItem* item);
  void OnAssignmentItem(q905::Skin& skin, SkinItem* item);
  void OnKeyClick(SkinItem* item);
  void OnPickerColourChange();
  void OnPickerEditChange(QLineEdit& edit);
  ProfileRecord* Current();
  bool IsActive(int page) const;

  KeyboardDevice& device_;
  KeyboardModel& model_;
  PageServices& services_;
  std::array<q905::Skin*, KeyboardPageCount> pages_{};  // owned by the device's page slots
  std::unique_ptr<KeyboardViewSkin> view_;
  QPointer<QLineEdit> repeatEdit_;
  QPointer<QMenu> effectMenu_;
  PagePicker picker_;
  int menuKey_ = -1;
  bool writingEdits_ = false;
  // Watches the page window's showing (it resumes the LED timer).
  std::unique_ptr<QObject> shownWatch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The maker the program installs: page sets on the installed page services.
class WidgetPagesMaker final : public KeyboardPagesMaker {
 public:
  std::unique_ptr<KeyboardPages> Make(KeyboardDevice& device) override;
};

}  // namespace q905
