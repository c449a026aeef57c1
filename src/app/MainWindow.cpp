// The main window's frame: building it from its skin, the item dressing, the
// page tabs, device and page selection and the captions.

#include "app/MainWindow.h"

#include "app/ControlPlacement.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "device/DeviceTable.h"
#include "device/KeyboardLimits.h"
#include "device/FirmwareUpdateState.h"
#include "skin/SkinItems.h"
#include "skin/widget/WidgetSkin.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "text/Texts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace q905 {

namespace items = skin_items::main;

namespace {

// Colours carry red in the lowest byte and blue in the highest, the reverse of the usual RRGGBB
// notation: 0x0000FF is red and 0x00FFFF is yellow.
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Grey = 0x808080, LightGrey = 0xC0C0C0, Dark = 0x4B4B4B, Green = 0x00FF00, Yellow = 0x00FFFF,
                   Red = 0x0000FF;
constexpr int Centre = 0, Left = -1, Right = 1;

// Indexed by page number, so the order here ties a tab to the page ShowPage gets.
const QString PageTabNames[kPageSlotCount] = {items::Page1, items::Page2, items::Page3, items::Page4};

// The frame's fixed captions and their text entries.
struct FrameText {
  QLatin1StringView item;
  TextId text;
};
// Recaption walks this table, so a fixed caption added here needs no code of its own.
constexpr FrameText FrameTexts[] = {{items::Language, TextId::MenuCaption},
                                    {items::ProfileManagement, TextId::GameProfileManagement},
                                    {items::Ok, TextId::OkButton},
                                    {items::Apply, TextId::SaveButton},
                                    {items::Cancel, TextId::CancelButton},
                                    {items::Reset, TextId::ResetButton},
                                    {items::Import, TextId::Import},
                                    {items::Export, TextId::Export},
                                    {items::LightSync, TextId::LightingSynchronization},
                                    {items::ResetDefault, TextId::Default}};

}  // namespace

MainWindow::MainWindow(DeviceTable& devices, ShellState& shell, const StartupState& start, MainWindowHooks hooks)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      devices_(devices),
      shell_(shell),
      start_(start),
      hooks_(std::move(hooks)),
      surface_(new SkinSurface(this)) {
  setObjectName(QStringLiteral("MainWindow"));
  // Hiding the window is not quitting: the program lives on in the tray.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("V-RWQ905"));
}

// The device table must still exist here, since ReleaseSkins goes through its devices.
MainWindow::~MainWindow() { ReleaseSkins(); }

// The devices' pages go first and the skin last. The cached tab pointers belong to items of the
// skin, so they are cleared before it goes and cannot be used afterwards. Calling this with no
// skin built does no harm to the tabs or the skin pointer, which is why a build can start with it.
void MainWindow::ReleaseSkins() {
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->FreePages();
  pageTabs_.fill(nullptr);
  skin_.reset();
}

// Builds the frame, then the pages of each device, then dresses the items; false when the skin or
// a device's pages cannot be built. Starting with ReleaseSkins lets it be called again for another
// skin folder. On success device 0 is made current, but no page is shown yet.
bool MainWindow::BuildMainWindow(const QString& skinsFolder) {
  ReleaseSkins();
  skinsFolder_ = WithTrailingSlash(skinsFolder);
  skin_ = CreateWidgetSkin(
      skinsFolder_, QStringLiteral("skin_main.ini"), this, surface_,
      [this](q905::Skin&, SkinItem* item) { OnItemClick(item); }, 0, 0, SkinPictures::WhenShown);
  if (!skin_) return false;
  resize(skin_->Width(), skin_->Height());
  QRect desktop(0, 0, skin_->Width(), skin_->Height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->availableGeometry();
  // QRect's right() and bottom() name the last pixel inside, while this rectangle ends one past
  // it: a screen 1920 wide from 0 has right() 1919 and is passed as 1920. Without a screen the
  // window's own size stands in.
  skin_->PlaceWindow({desktop.left(), desktop.top(), desktop.right() + 1, desktop.bottom() + 1}, true, White);

  // This item is only a marker: its rectangle gives the origin for pages, and then it is hidden. A
  // skin without it gets no device pages, yet the frame is still dressed.
  if (SkinItem* pagePos = skin_->FindItem(items::PagePos)) {
    pageOrigin_ = {pagePos->MainPart.rect.left, pagePos->MainPart.rect.top};
    skin_->SetItemVisible(items::PagePos, false);
    for (int i = 0; i < devices_.Count(); ++i) {
      Pump().PumpMessages(0);
      // Pumping messages can run other handlers, which may release the skin, so it is checked
      // again before the next device builds on it.
      if (!skin_) return false;
      if (!devices_.Get(i)->BuildPages(skinsFolder_, *this)) return false;
    }
  }
  DressItems();
  devices_.SetCurrentIndex(0);
  return skin_ != nullptr;
}

// Gets the skin and the starting page ready ahead of showing. The page choice must match the one
// in ShowPage, or the wrong page is prepared.
void MainWindow::PrepareFirstShow() {
  if (skin_) skin_->PrepareRealize();
  // The page ShowPage(-1) picks.
  if (DeviceModel* device = devices_.Current())
    device->PreparePageShow(device->Selection.requestedPage >= 0 ? device->Selection.requestedPage
                                                                 : device->Selection.activePage);
}

// Sets fonts, colours and fixed states of the frame's items once per build. Most texts are left
// empty here and filled by Recaption at the end, so a later change of texts needs no new dressing.
// Needs a skin: it is used without a check.
void MainWindow::DressItems() {
  q905::Skin& s = *skin_;
  const auto button4 = [&s](const QString& name, const QString& text, int size, uint32_t pressed, uint32_t disabled) {
    s.DressItemFourColours(name, text, Centre, size, Grey, LightGrey, pressed, disabled, StyleBold, false, false, false,
                           {});
  };
  const auto caption = [&s](const QString& name, int alignment, int size, uint32_t colour, uint8_t style) {
    s.DressItemPlain(name, QString(), alignment, size, colour, style, false, false, false, {});
  };
  button4(items::Language, QString(), 10, Green, Grey);
  for (const QString& tab : PageTabNames) button4(tab, QString(), 14, White, Dark);
  button4(items::ProfileSelect, QString(), 14, White, Dark);
  button4(items::ProfileManagement, QString(), 14, Green, Dark);
  button4(items::ModeSelect, QString(), 14, White, Dark);
  s.SetItemVisible(items::ModeSelect, false);
  caption(items::DeviceCaption1, Centre, 10, Grey, StyleBold);
  // A caption takes no click: pressed, the title band under it drags the window.
  s.SetItemEnabled(items::DeviceCaption1, false);
  caption(items::DeviceCaption, Right, 10, Grey, StyleBold);
  caption(items::PageCaption, Left, 10, Grey, StyleBold);
  // Dimmed when disabled: with one keyboard there is nothing to select.
  button4(items::DeviceSelectPopup, QString(), 14, White, Dark);
  caption(items::SwFwVersion, Left, 10, White, StyleBold);
  caption(items::SwVersion, Centre, 10, White, StyleBold);
  caption(items::HwVersion, Centre, 10, White, StyleBold);
  // "SW/FW Version" already shows both versions; the pair is kept up to date
  // but not shown twice.
  s.SetItemVisible(items::SwVersion, false);
  s.SetItemVisible(items::HwVersion, false);
  caption(items::NotSupportCaption, Centre, 14, Yellow, StyleBold);
  for (QLatin1StringView button :
       {items::Ok, items::Apply, items::Cancel, items::Reset, items::Import, items::Export, items::ResetDefault})
    button4(button, QString(), 12, White, Dark);
  caption(items::UpdateTool, Centre, 7, White, 0);
  s.DressItemFourColours(items::UpdateButton, QString(), Centre, 12, Yellow, LightGrey, White, Dark, StyleBold, true,
                         false, false, {});
  button4(items::LightSync, QString(), 14, White, Dark);
  button4(items::Web, QString(), 10, Green, Grey);
  s.MakePictureItem(items::DeviceImage, QString());

  QStringList tabs;
  for (int i = 0; i < kPageSlotCount; ++i) {
    tabs << PageTabNames[i];
    // The tabs are kept by pointer because RefreshPageTabs renames those a device lacks, and a
    // search by name would no longer find them. A tab missing from the skin stays null and is
    // skipped there.
    pageTabs_[size_t(i)] = s.FindItem(PageTabNames[i]);
  }
  // Grouped by name, so this has to come before Recaption, whose tab refresh may rename some of
  // them. They stay hidden until that refresh decides which to show.
  s.MakeCheckGroup(tabs, 1);
  s.SetItemsVisible(tabs, false);

  // Cleared first so that a rebuild does not add the profiles a second time. Each action carries
  // its profile counted from 0 while its text counts from 1; RefreshProfileSelector compares the
  // carried number.
  profileMenu_.clear();
  if (s.FindItem(items::ProfileSelect)) {
    for (int p = 0; p < ProfileCount; ++p) {
      QAction* action = profileMenu_.addAction(MenuSafeText(GetText(TextId::ProfileCaption) + QString::number(p + 1)));
      action->setData(p);
    }
  }
  Recaption();
}

// Fetches the texts anew and puts them on the existing items and menu actions, then runs the
// refreshes that depend on the current device. It can be repeated at any time and does nothing
// before a skin is built.
void MainWindow::Recaption() {
  if (!skin_) return;
  q905::Skin& s = *skin_;
  for (const FrameText& entry : FrameTexts) s.SetItemCaption(entry.item, GetText(entry.text));
  s.SetItemCaption(items::SwVersion, QStringLiteral("%1\n%2").arg(start_.demo ? QStringLiteral("DEMO") : QString(),
                                                                  GetFileVersionText()));
  // The actions were added in profile order, so the position in the list is the profile number.
  const QList<QAction*> actions = profileMenu_.actions();
  for (int p = 0; p < actions.size(); ++p)
    actions[p]->setText(MenuSafeText(GetText(TextId::ProfileCaption) + QString::number(p + 1)));
  RefreshPageTabs();
  RefreshProfileSelector();
  RefreshDeviceCaptions();
  RefreshUpdateToolButton();
  s.RefreshCaptions({}, false);
}

// Fits the tab row to the current device: all tabs are hidden first, then those with a page and a
// caption are shown again. With no device the count stays 0 and the whole row remains hidden.
void MainWindow::RefreshPageTabs() {
  if (!skin_) return;
  DeviceModel* device = devices_.Current();
  for (SkinItem* tab : pageTabs_)
    if (tab) tab->Visible = false;
  PageTable table{};
  int count = 0;
  if (device) {
    count = device->GetPageTable(table);
    // Light synchronisation takes one more slot after the device's own count: 3 becomes 4. That
    // slot still needs a caption in the page table to appear.
    if (device->Info().lightSync) ++count;
  }
  count = std::min(count, kPageSlotCount);
  for (int n = 0; n < kPageSlotCount; ++n) {
    SkinItem* tab = pageTabs_[size_t(n)];
    if (!tab) continue;
    // The table may have fewer entries than there are slots, so the index is checked before it is
    // used.
    const int text = n < int(table.size()) ? table[size_t(n)].tabText : -1;
    // A tab the page table gives no caption has no page behind it: shown, it
    // would read "[???]" and a click would leave the keyboard view disabled.
    if (n < count && text >= 0) {
      // The name is put back because an earlier device may have had it replaced.
      tab->Name = PageTabNames[n];
      tab->Visible = true;
    } else {
      // Renamed so that no lookup by name finds a tab the device lacks.
      tab->Name = QStringLiteral("[Vek-Remove-Page-%1]").arg(n);
    }
    // Set through the pointer, since a renamed tab cannot be reached by its usual name.
    skin_->SetItemCaption(*tab, GetText(text));
  }
  skin_->RefreshCaptions({}, false);
}

// Makes a usable device current; false, with nothing changed, for a missing or unusable one.
// Choosing the current device again refreshes only the selector and captions, unless force asks
// for its tabs and page as well.
bool MainWindow::SelectDevice(int index, bool force) {
  DeviceModel* device = devices_.Get(index);
  if (!device || !device->IsUsable(true)) return false;
  const bool changed = force || index != devices_.CurrentIndex();
  if (changed) {
    // The index is set before the refreshes, which read the current device from the table. The
    // tabs also get their names back here before ShowPage looks one up by name.
    devices_.SetCurrentIndex(index);
    RefreshPageTabs();
  }
  RefreshProfileSelector();
  RefreshDeviceCaptions();
  if (changed) ShowPage(-1);
  return true;
}

// Tries the devices after the current one in a circle, ending with the current one itself. With 3
// devices and index 2 current, it tries 0, 1 and 2. A refused device leaves the index alone, so
// the steps keep counting from the same place. An empty table skips the loop and gives false.
bool MainWindow::SelectNextDevice() {
  const int count = devices_.Count();
  for (int step = 1; step <= count; ++step)
    if (SelectDevice((devices_.CurrentIndex() + step) % count, false)) return true;
  return false;
}

bool MainWindow::SelectPreviousDevice() {
  const int count = devices_.Count();
  // In C++ the remainder of a negative number is negative, so count is added and the remainder
  // taken again: from index 0 of 3, step 1 gives -1, then 2.
  for (int step = 1; step <= count; ++step)
    if (SelectDevice(((devices_.CurrentIndex() - step) % count + count) % count, false)) return true;
  return false;
}

// A page the device does not have, or no device at all, gives the text for entry -1 rather than an
// index past the table.
QString MainWindow::PageCaptionText(int page) const {
  DeviceModel* device = devices_.Current();
  if (!device || page < 0) return GetText(-1);
  PageTable table{};
  const int count = device->GetPageTable(table);
  return GetText(page < count && page < int(table.size()) ? table[size_t(page)].pageText : -1);
}

void MainWindow::ShowPage(int page) {
  // Edits of the page that is left must not stay on top of the next one.
  HideEditControls(this);
  DeviceModel* device = devices_.Current();
  if (!device) return;
  // -1 stands for the device's own choice: the requested page if there is one, else the page that
  // was active.
  if (page == -1)
    page = device->Selection.requestedPage >= 0 ? device->Selection.requestedPage : device->Selection.activePage;
  // The range check protects the PageTabNames lookup below. Edits have already been hidden by
  // then, even when no page is shown.
  if (!skin_ || page < 0 || page >= kPageSlotCount) return;
  device->ShowPage(page);
  const QString& tab = PageTabNames[page];
  if (!skin_->IsItemChecked(tab)) skin_->SetItemChecked(tab, true);
  skin_->SetItemCaption(items::PageCaption, PageCaptionText(page));
}

// A negative profile selects the device's current one again, and an index without a device falls
// back to the current device. The selector always shows the current device, so a change on another
// one leaves its caption as it was.
void MainWindow::SelectProfile(int profile, int deviceIndex) {
  DeviceModel* device = devices_.Get(deviceIndex);
  if (!device) device = devices_.Current();
  if (!device) return;
  if (profile < 0) profile = device->Selection.current;
  device->SelectProfile(profile);
  RefreshProfileSelector();
}

// Without a device the current number is -1: no action becomes the default and the button keeps
// its last caption. Profile 2 is shown as number 3.
void MainWindow::RefreshProfileSelector() {
  DeviceModel* device = devices_.Current();
  const QList<QAction*> actions = profileMenu_.actions();
  const int current = device ? device->Selection.current : -1;
  // The current profile is the menu's default item, drawn as such by the skinned menus.
  profileMenu_.setDefaultAction(nullptr);
  for (QAction* action : actions)
    if (action->data().toInt() == current) profileMenu_.setDefaultAction(action);
  if (skin_ && current >= 0)
    skin_->SetItemCaption(items::ProfileSelect, GetText(TextId::ProfileCaption) + QString::number(current + 1));
}

// Devices other than the current one are ignored, so a mode change there cannot overwrite what is
// shown. With a single mode the selector is hidden; mode 0 reads as 1.
void MainWindow::RefreshModeSelector(DeviceModel& device) {
  if (!skin_ || &device != devices_.Current()) return;
  const bool modes = device.Info().modeCount > 1;
  if (modes)
    skin_->SetItemCaption(items::ModeSelect, GetText(TextId::Mode) + QString::number(device.GetCurrentMode() + 1));
  skin_->SetItemVisible(items::ModeSelect, modes);
}

int MainWindow::CountUsable(bool needSettings) const {
  int usable = 0;
  for (int i = 0; i < devices_.Count(); ++i)
    if (devices_.Get(i)->IsUsable(needSettings)) ++usable;
  return usable;
}

void MainWindow::RefreshDeviceCaptions() {
  if (!skin_) return;
  q905::Skin& s = *skin_;
  const int usable = CountUsable(true);
  DeviceModel* device = devices_.Current();
  // The dashes remain for an unusable device or a negative version number. A usable device that is
  // not open is labelled virtual instead, except during a firmware update, when the version stays
  // shown.
  QString firmware = QStringLiteral("---");
  if (device && device->IsUsable(true)) {
    if (device->DeviceVersion >= 0) firmware = VersionText(uint16_t(device->DeviceVersion));
    if (!device->IsOpen() && !GetFirmwareUpdateState().updateInProgress) firmware = QStringLiteral("(Virtual Device)");
  }
  const QString name = device ? device->Info().name : QString();
  // No device counts as compatible, so an empty table raises no firmware warning.
  const bool compatible = !device || device->Compatible;
  s.SetItemCaption(items::PageCaption, PageCaptionText(device ? device->Selection.activePage : -1));
  s.SetItemCaption(items::DeviceCaption1, name);
  s.SetItemCaption(items::DeviceCaption, name);
  // Full dressing in the compatible case brings back the normal colours after an incompatible
  // device has turned the text red.
  if (compatible) {
    s.DressItemFourColours(items::DeviceSelectPopup, name, Centre, 14, Grey, LightGrey, White, Dark, StyleBold, false,
                           false, false, {});
  } else {
    s.SetItemCaption(items::DeviceSelectPopup, name);
    s.SetItemTextColour(items::DeviceSelectPopup, Red, false);
  }
  s.SetItemCaption(items::SwFwVersion, QStringLiteral("%1: %2, FW: %3")
                                           .arg(start_.demo ? QStringLiteral("DEMO-SW") : QStringLiteral("SW"),
                                                GetFileVersionText(), firmware));
  s.SetItemCaption(items::HwVersion, QStringLiteral("FW: %1").arg(firmware));
  s.SetItemTextColour(items::HwVersion, compatible ? White : Red, false);
  // With one usable device there is nowhere to step to, so the selection controls need at least
  // two.
  s.SetItemsEnabled({items::NextDevicePage, items::PrevDevicePage, items::DeviceSelectPopup}, usable > 1);
  s.SetItemEnabled(items::LightSync, device && device->Info().lightSync);
  RefreshUpdateToolButton();
  if (device) s.ShowPicture(items::DeviceImage, skinsFolder_, device->Info().imageFile);
  s.SetItemCaption(items::NotSupportCaption, compatible ? QString() : GetText(TextId::FirmwareUnsupported));
  if (device) RefreshModeSelector(*device);
  s.RefreshCaptions({}, false);
}

// A count above 0 uses the picture set with "-1" in its name and shows the number: 3 loads
// "Main_UpdateToolButton-1_normal.bmp" with caption 3, while 0 loads
// "Main_UpdateToolButton_normal.bmp" with none. The count is stored even without a skin, because
// RefreshUpdateToolButton reads it later.
void MainWindow::SetUpdateBadge(int count) {
  updateBadge_ = count;
  if (skin_) {
    const bool badge = count > 0;
    const QString stem = badge ? QStringLiteral("Main_UpdateToolButton-1_") : QStringLiteral("Main_UpdateToolButton_");
    skin_->SetItemPictures(items::UpdateTool, skinsFolder_, stem + "normal.bmp", stem + "over.bmp", stem + "down.bmp",
                           QString(), false);
    skin_->SetItemCaption(items::UpdateTool, badge ? QString::number(count) : QString());
    if (badge) skin_->SetItemEnabled(items::UpdateTool, true);
  }
  RefreshUpdateToolButton();
}

void MainWindow::RefreshUpdateToolButton() {
  if (!skin_) return;
  DeviceModel* device = devices_.Current();
  const bool open = device && device->IsOpen();
  skin_->SetItemHint(items::UpdateTool, GetText(TextId::VersionUpdate), true, false);
  skin_->SetItemCaption(items::UpdateButton, GetText(TextId::UpdateTitle));
  // The tool works for an open device or when there is a badge, so updates can be reached with no
  // keyboard open.
  skin_->SetItemEnabled(items::UpdateTool, updateBadge_ > 0 || open);
  // The update button needs an open device that the hook accepts; without a hook it stays
  // disabled. The open test comes first and also guards the dereference.
  skin_->SetItemEnabled(items::UpdateButton, open && hooks_.firmwareOffered && hooks_.firmwareOffered(*device));
}

// Runs on a later pass of the event pump: selects the profile, applies the changes, then sends the
// tick count for that device.
void MainWindow::PostSelectProfileAndApply(int deviceIndex, int profile) {
  QPointer<MainWindow> self(this);
  Pump().Post([self, deviceIndex, profile] {
    // Checked when the call runs, not when it is posted, since the window or the device may be
    // gone by then. The index must be valid here, because SelectProfile would fall back to the
    // current device while the apply below would not.
    if (!self || deviceIndex < 0 || deviceIndex >= self->devices_.Count() || profile < 0 || profile >= ProfileCount)
      return;
    self->SelectProfile(profile, deviceIndex);
    self->devices_.Get(deviceIndex)->ApplyChanges(false);
    if (self->hooks_.sendTickCount) self->hooks_.sendTickCount(deviceIndex);
  });
}

void MainWindow::RestartLedTimers() {
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->RestartLedTimer();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The hook may refuse the close by returning false; without a hook the close is accepted.
  if (hooks_.formClose && !hooks_.formClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace q905
