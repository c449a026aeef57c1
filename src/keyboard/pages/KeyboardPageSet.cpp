// Building the keyboard's pages and the keyboard view, switching between
// them and refreshing what they show.

#include "keyboard/pages/KeyboardPageSet.h"

#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyMap.h"
#include "keyboard/pages/WidgetPageHost.h"
#include "skin/SkinItems.h"
#include "skin/widget/WidgetSkin.h"

#include <QEvent>

namespace q905 {

namespace {

namespace view_items = skin_items::q905_keyboard;
namespace lighting_items = skin_items::q905_backlight;
namespace performance_items = skin_items::q905_performance;

// Indexed by KeyboardPage, so the order must follow that enum.
const char* const PageSkinFiles[KeyboardPageCount] = {"Q905/skin_performance.ini", "Q905/skin_backlight.ini",
                                                      "Q905/skin_assignment.ini"};
const char* const ViewSkinFile = "Q905/skin_keyboard.ini";
// These items are made paintable with the keys but start hidden.
constexpr QLatin1StringView ViewExtraItems[] = {
    view_items::KeyG6,        view_items::KeyG7,        view_items::KeyG8,
    view_items::KeyG9,        view_items::KeyG10,       view_items::KeyScrollFunc,
    view_items::KeyPrevTrack, view_items::KeyPlayPause, view_items::KeyNextTrack};

// A page skin in the device's page slots.
class SkinPage final : public DevicePage {
 public:
  // Owns the skin from here on. KeyboardPageSet keeps only a raw pointer to it, which is valid
  // until the device frees its pages.
  explicit SkinPage(std::unique_ptr<q905::Skin> skin) : skin_(std::move(skin)) {}
  void Show() override {
    if (SkinSurface* surface = Surface()) surface->show();
  }
  void Hide() override {
    if (SkinSurface* surface = Surface()) surface->hide();
  }
  void SetFont(const QString& fontName, int charset) override { skin_->SetFont(fontName, charset, true); }

 private:
  // The cast holds because the skins put into these slots come from CreateWidgetSkin.
  SkinSurface* Surface() { return static_cast<WidgetSkinHost&>(skin_->Host()).Surface(); }
  std::unique_ptr<q905::Skin> skin_;
};

// Tells the device when the window the pages live in shows again, so the
// LED timer, stopped while the window was hidden or minimised, resumes.
class WindowShownWatch final : public QObject {
 public:
  explicit WindowShownWatch(KeyboardDevice& device) : device_(device) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange) device_.ResumeLedTimer();
    // The base class returns false, so the window still gets the event; this object only listens.
    return QObject::eventFilter(watched, event);
  }

 private:
  KeyboardDevice& device_;
};

QString Latin(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

}  // namespace

KeyboardPageSet::KeyboardPageSet(KeyboardDevice& device, PageServices& services)
    : device_(device), model_(device.Model()), services_(services) {}

// Callbacks held by menus, pickers and skins can outlast the set. They check this flag before
// using it, and it is cleared before any member is destroyed.
KeyboardPageSet::~KeyboardPageSet() { *alive_ = false; }

// Stops at the first control that can't be had, and Build then gives up before it touches the
// existing pages.
bool KeyboardPageSet::ObtainControls(QWidget* window) {
  if (!services_.CreateEdit(repeatEdit_, window)) return false;
  if (!services_.CreatePopupMenu(effectMenu_, window)) return false;
  const std::weak_ptr<bool> alive = alive_;
  return services_.CreateColorPicker(
      picker_, window,
      [this, alive] {
        if (!alive.expired() && *alive.lock()) OnPickerColourChange();
      },
      [this, alive](QLineEdit& edit) {
        if (!alive.expired() && *alive.lock()) OnPickerEditChange(edit);
      });
}

// Returns one bit for each page built: 7 for all three, 0 on failure. Can be run again, since the
// old view and pages are dropped before new ones are made.
int KeyboardPageSet::Build(const QString& skinsFolder, PageHost& host) {
  auto* widgetHost = dynamic_cast<WidgetPageHost*>(&host);
  QWidget* window = widgetHost ? widgetHost->PageWindow() : nullptr;
  if (!window || !ObtainControls(window)) return 0;
  // Replacing the watch destroys the one from an earlier build, and Qt drops a destroyed event
  // filter by itself.
  shownWatch_ = std::make_unique<WindowShownWatch>(device_);
  window->installEventFilter(shownWatch_.get());
  model_.LoadProfiles();
  view_.reset();
  // The raw pointers in pages_ dangle once the device frees its pages, so the two steps belong
  // together here and in the failure path below.
  device_.FreePages();
  pages_.fill(nullptr);

  int built = 0;
  const std::weak_ptr<bool> alive = alive_;
  for (int p = 0; p < KeyboardPageCount; ++p) {
    auto skin = CreateWidgetSkin(
        skinsFolder, QString::fromLatin1(PageSkinFiles[p]), window, nullptr,
        [this, alive, p](q905::Skin& s, SkinItem* item) {
          if (alive.expired() || !*alive.lock() || !item) return;
          if (p == PerformancePage) OnPerformanceItem(item);
          if (p == LightingPage) OnLightingItem(s, item);
          if (p == AssignmentPage) OnAssignmentItem(s, item);
        },
        host.PageLeft(), host.PageTop(), SkinPictures::WhenShown);
    // One page that fails takes the others with it, so the set never keeps only some of the pages.
    if (!skin) {
      device_.FreePages();
      pages_.fill(nullptr);
      return 0;
    }
    static_cast<WidgetSkinHost&>(skin->Host()).Surface()->hide();
    // The pointer must be taken before the next line moves the skin into the device's slot.
    pages_[size_t(p)] = skin.get();
    device_.PageSkins[size_t(p)] = std::make_unique<SkinPage>(std::move(skin));
    built |= 1 << p;
  }

  // All three pages exist at this point, so they can be used without a null test.
  PreparePerformance(*pages_[PerformancePage]);
  PrepareLighting(*pages_[LightingPage]);
  PrepareAssignment(*pages_[AssignmentPage]);
  FillEffectMenu();

  q905::Skin& lighting = *pages_[LightingPage];
  // This item of the lighting page only marks a place: its corner plus the page offset gives the
  // position of the view, and the item itself is hidden. Without it, or if the view's skin fails,
  // there is no view, yet the pages still count as built; hence the tests of view_ elsewhere.
  if (SkinItem* pos = lighting.FindItem(lighting_items::KeyboardPos)) {
    lighting.SetItemVisible(lighting_items::KeyboardPos, false);
    auto view = CreateWidgetSkin(
        skinsFolder, QString::fromLatin1(ViewSkinFile), window, nullptr,
        [this, alive](q905::Skin&, SkinItem* item) {
          if (!alive.expired() && *alive.lock() && item) OnKeyClick(item);
        },
        pos->MainPart.rect.left + host.PageLeft(), pos->MainPart.rect.top + host.PageTop(), SkinPictures::WhenShown);
    if (view) {
      q905::Skin& v = *view;
      // The Enter key is drawn as two items, linked here to act as one.
      if (v.FindItem(view_items::KeyEnterExt))
        v.LinkItems(view_items::KeyEnter, view_items::KeyEnterExt, true, true, false);
      for (const auto& name : KeyNameTable()) {
        v.MakeColourItem(Latin(name), 100);
        if (SkinItem* key = v.FindItem(Latin(name))) {
          // Keys start disabled; PrepareShow and RefreshKeyCaptions decide later which of them
          // take clicks.
          key->Enabled = false;
          key->Checked = false;
        }
      }
      for (QLatin1StringView name : ViewExtraItems) {
        v.MakeColourItem(QString(name), 100);
        v.SetItemVisible(QString(name), false);
      }
      for (const auto& name : StatusLedItems()) {
        v.MakeColourItem(Latin(name), 100);
        v.SetItemVisible(Latin(name), false);
      }
      SkinSurface* surface = static_cast<WidgetSkinHost&>(v.Host()).Surface();
      surface->hide();
      // Repainted at every LED frame.
      surface->PresentThroughOwnWindow();
      // Only the owning pointer moves; the skin stays where it is, and view_ owns it from now on.
      view_ = std::make_unique<KeyboardViewSkin>(std::move(view));
    }
  }
  return built;
}

// The page must be both the selected one and built, so its pointer can be used after this test.
bool KeyboardPageSet::IsActive(int page) const { return device_.Selection.activePage == page && Page(page); }

// Fetched anew at each use, as the current profile can change; callers must handle null.
ProfileRecord* KeyboardPageSet::Current() { return model_.GetProfileRecord(device_.Selection.current); }

void KeyboardPageSet::PrepareShow(int page) {
  // Only the page about to be shown stays; the others and their edits go.
  device_.HidePages();
  HidePicker();
  // The edit is a widget on the window, not part of a page skin, so hiding the pages doesn't hide
  // it. The QPointer turns null if the window has deleted it.
  if (repeatEdit_ && page != PerformancePage) repeatEdit_->hide();
  if (view_) {
    view_->ClearKeyMarks();
    // Only the assignment page takes clicks on the keys; each key is drawn
    // once, in its final state.
    view_->SetKeysEnabled(page == AssignmentPage && device_.KeyMap().Valid());
  }
  device_.StartLedTimer();
}

void KeyboardPageSet::PreparePictures(int page) {
  if (q905::Skin* skin = Page(page)) skin->PrepareRealize();
  // The keyboard view shows with every page.
  if (view_) view_->Skin().PrepareRealize();
}

// Completes a page that is now visible. Captions are refreshed here because RefreshKeyCaptions
// skips a page that isn't active.
void KeyboardPageSet::PageShown(int page) {
  if (page == PerformancePage && repeatEdit_) {
    repeatEdit_->clear();
    services_.PlaceOnItem(pages_[PerformancePage], performance_items::RepeatDelayTest, repeatEdit_, true);
  }
  if (page == LightingPage) RefreshLighting();
  if (page == AssignmentPage) RefreshKeyCaptions();
  if (view_) {
    if (SkinSurface* surface = static_cast<WidgetSkinHost&>(view_->Skin().Host()).Surface()) surface->show();
    // The view is a surface of its own lying over the page area, so it has to be raised after the
    // page is shown.
    view_->Skin().BringToFront();
  }
}

// Brings the displays in line with the current profile. A page number limits the repeat and key
// caption parts, with -1 for all; lighting and game mode are refreshed in any case.
void KeyboardPageSet::Refresh(int which) {
  device_.PaintLedFrame(true);
  RefreshLighting();
  RefreshGameMode();
  if (which == -1 || which == PerformancePage) RefreshRepeat();
  if (which == -1 || which == AssignmentPage) {
    RefreshKeyCaptions();
    RefreshGameOptions();
  }
  // The profile's repeat delay and speed are also handed to the model, both as the shown values
  // and for Windows. Without a profile those settings are left alone.
  if (const ProfileRecord* record = Current()) {
    const int delay = int(record->repeatDelay.Get());
    const int speed = int(record->repeatSpeed.Get());
    model_.SetShownRepeat(delay, speed);
    model_.SetWindowsRepeat(RepeatValue::Delay, delay, false, false);
    model_.SetWindowsRepeat(RepeatValue::Speed, speed, false, false);
  }
}

// Updates displays only: unlike Refresh, it leaves the repeat values and the LED frame alone.
void KeyboardPageSet::RefreshSettingDisplays() {
  RefreshLighting();
  RefreshGameMode();
  RefreshGameOptions();
  RefreshKeyCaptions();
}

// Fetches the texts again, for example after a change of language. Captions made from both texts
// and profile values are rebuilt by the refresh calls, which must follow the fixed captions.
void KeyboardPageSet::RefreshTexts() {
  if (pages_[PerformancePage]) CaptionPerformance(*pages_[PerformancePage]);
  if (pages_[LightingPage]) CaptionLighting(*pages_[LightingPage]);
  if (pages_[AssignmentPage]) CaptionAssignment(*pages_[AssignmentPage]);
  FillEffectMenu();
  RefreshRepeat();
  RefreshLighting();
  RefreshKeyCaptions();
}

void KeyboardPageSet::SetFont(const QString& fontName, int charset) {
  for (q905::Skin* page : pages_)
    if (page) page->SetFont(fontName, charset, true);
  // The view isn't in pages_, so it needs a call of its own.
  if (view_) view_->Skin().SetFont(fontName, charset, true);
}

// Gives null while no page services are installed. The page set keeps a reference to them, so they
// must outlive it.
std::unique_ptr<KeyboardPages> WidgetPagesMaker::Make(KeyboardDevice& device) {
  PageServices* services = Installed<PageServices>::Get();
  if (!services) return nullptr;
  return std::make_unique<KeyboardPageSet>(device, *services);
}

}  // namespace q905
