/*
 * Drives the keyboard pages through their skins, with a fake set of page services in place of real
 * dialogs and menus. The fixture installs those services, a pages maker and a UI adapter; Open
 * then builds the pages on the host widget, plugs the keyboard in and shows one page. A click goes
 * in as mouse events on a skin, and a menu it opens is logged in the services object, which
 * answers at once with what the test prepared. Results are read from the profile record, the
 * logged menus or the transfer log.
 */
#pragma once
// The keyboard pages on a plain host window offscreen, against the emulated
// keyboard on the virtual clock, with shell services that record what the
// pages ask for and answer menus with a prepared choice.

#include "keyboard/ProtocolFixture.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "keyboard/pages/WidgetPageHost.h"
#include "text/Language.h"

#include <QWidget>

#include <optional>

namespace q905::test {

struct MenuOpen {
  Skin* skin;
  QString item;
};

// The choice callback runs inside the menu call itself, so nextTag or nextChoice has to be set
// before the click that opens the menu. Neither is cleared after use: later menus get the same
// answer until the test resets it. Left empty, the menu is logged and nothing is chosen.
class FakePageServices : public PageServices {
 public:
  bool CreateEdit(QPointer<QLineEdit>& slot, QWidget* owner) override {
    // Only an empty slot gets a new control, so repeated calls keep the same widget. The QPointer
    // empties itself when the owner deletes its child, and the next call makes a new one.
    if (!slot) slot = new QLineEdit(owner);
    return true;
  }
  bool CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) override {
    if (!slot) slot = new QMenu(owner);
    return true;
  }
  bool CreateColorPicker(PagePicker& picker, QWidget* owner, std::function<void()> onColourChange,
                         std::function<void(QLineEdit&)> onEditChange) override {
    return makePicker ? makePicker(picker, owner, std::move(onColourChange), std::move(onEditChange)) : true;
  }
  bool PlaceOnItem(Skin*, const QString&, QWidget* control, bool) override {
    control->show();
    return true;
  }
  bool PlaceOnItemBackdrop(Skin*, const QString&, QWidget* control) override {
    control->show();
    return true;
  }
  bool PopupMenu(QMenu*, Skin* skin, const SkinItem* item, std::function<void(int)> choice, bool) override {
    menuOpens.push_back({skin, item->Name});
    if (nextTag) choice(*nextTag);
    return true;
  }
  bool PopupAssignmentMenu(Skin* skin, const SkinItem* item, DeviceModel& device,
                           std::function<void(const AssignmentChoice&)> choice) override {
    assignmentOpens.push_back({skin, item->Name});
    customKeysMenu.push_back(device.UsesUserKeyMenu());
    if (nextChoice) choice(*nextChoice);
    return true;
  }
  bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image) override {
    if (std::string_view(itemName) == "AssignLaunch") return false;  // a dialog entry
    // The image goes straight into the record the device returns, so a test sees the assignment
    // without a dialog. With no device set, or no record for the key, the edit is refused.
    MacroRecord* record = device ? device->GetKeyRecord(key, -1) : nullptr;
    if (!record) return false;
    record->image = image;
    return true;
  }
  bool IsPopupMenuOpen() override { return popupOpen; }
  bool CtrlDown() override { return ctrl; }

  DeviceModel* device = nullptr;
  std::function<bool(PagePicker&, QWidget*, std::function<void()>, std::function<void(QLineEdit&)>)> makePicker;
  std::vector<MenuOpen> menuOpens;
  std::vector<MenuOpen> assignmentOpens;
  std::vector<bool> customKeysMenu;
  std::optional<int> nextTag;
  std::optional<AssignmentChoice> nextChoice;
  bool popupOpen = false;
  bool ctrl = false;
};

class PagesHost : public QWidget, public WidgetPageHost {
 public:
  int PageLeft() const override { return 10; }
  int PageTop() const override { return 20; }
  QWidget* PageWindow() override { return this; }
};

// The windows as the LED timer sees them: shown, foreground, idle.
class PagesUi : public KeyboardUi {
 public:
  PagesUi(KeyboardDevice*& device, FakePageServices& services) : device_(device), services_(services) {}
  KeyboardView* View() override { return device_ && device_->Pages() ? device_->Pages()->View() : nullptr; }
  void RefreshPages() override {
    if (device_ && device_->Pages()) device_->Pages()->Refresh(-1);
  }
  void RefreshSettingDisplays() override {
    if (device_ && device_->Pages()) device_->Pages()->RefreshSettingDisplays();
  }
  bool IsMainWindowVisible() override { return true; }
  bool IsMainWindowNormal() override { return true; }
  bool IsMainWindowForeground() override { return true; }
  bool IsPopupMenuOpen() override { return services_.IsPopupMenuOpen(); }

 private:
  // A reference to the fixture's pointer, so a device set or replaced later is seen here;
  // services.device is a copy taken in the PagesTest constructor.
  KeyboardDevice*& device_;
  FakePageServices& services_;
};

class PagesTest : public ProtocolTest {
 protected:
  PagesTest() {
    StartLanguage(0x0409);
    services.device = device;
    Installed<KeyboardUi>::Install(pagesUi);
    host.resize(1200, 800);
  }
  ~PagesTest() override {
    // The destructor body runs before the members are destroyed, so the table is cleared while
    // host, pagesUi and services still exist.
    table.Clear();
    ResetLanguageState();
  }

  // Builds the pages, plugs the keyboard in and opens the pages on the page.
  void Open(int page) {
    // A failed ASSERT leaves Open only; the calling test runs on unless it checks for the failure.
    // Pages() dereferences the built pages unchecked, so it needs this step to have succeeded.
    ASSERT_TRUE(device->BuildPages(QStringLiteral(Q905_SKINS_BUILD_DIR "/"), host));
    PlugAndClaim();
    device->OnPagesOpened();
    clock.RunPending();
    device->ShowPage(page);
  }
  KeyboardPageSet& Pages() { return static_cast<KeyboardPageSet&>(*device->Pages()); }
  Skin& PageSkin(int page) { return *Pages().Page(page); }
  Skin& ViewSkin() { return Pages().ViewSkin()->Skin(); }

  // A press and release in the middle of the item.
  static void Click(Skin& skin, const QString& name) {
    SkinItem* item = skin.FindItem(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    const IntRect& r = item->MainPart.rect;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // The pointer first arrives with the button up, then presses and releases at the same point.
    skin.HandleMouse(x, y, false, true);
    skin.HandleMouse(x, y, true, true);
    skin.HandleMouse(x, y, false, true);
  }
  size_t LedReads() const {
    size_t n = 0;
    for (const TransferRecord& r : keyboard.Log())
      if (r.kind == TransferRecord::GetFeature && r.reportId == 0x13) ++n;
    return n;
  }
  ProfileRecord& Current() { return model.Profile(device->Selection.current); }

  // Declared before the members that refer to it: destruction runs in reverse, so servicesInstall
  // and pagesUi go before the services do.
  FakePageServices services;
  ScopedInstall<PageServices> servicesInstall{services};
  WidgetPagesMaker maker;
  ScopedInstall<KeyboardPagesMaker> makerInstall{maker};
  PagesUi pagesUi{device, services};
  PagesHost host;
};

}  // namespace q905::test
