/*
 * Holds the behaviour a device object has without touching the wire: its profile and page
 * selection, its page skins, the tests for being open or usable, and its cleanup. Selecting a
 * profile or page first passes the index through a virtual check, then updates Selection, then
 * calls a virtual hook, so a model can adjust the index and react. The firmware-update state is
 * shared by all device objects and influences what counts as usable.
 */
#include "device/DeviceModel.h"

#include "device/FirmwareUpdateState.h"
#include "sys/EventPump.h"
#include "sys/Installed.h"
#include "sys/SystemHelpers.h"

namespace q905 {

FirmwareUpdateState& GetFirmwareUpdateState() {
  static FirmwareUpdateState own;
  return Installed<FirmwareUpdateState>::GetOr(own);
}

QString VersionText(uint16_t version) { return FormatVersionWord(version); }

DeviceModel::DeviceModel(int vendorId, int productId, DeviceModelInfo info)
    : VendorId(vendorId), ProductId(productId), info_(std::move(info)) {
  StampTransferTime();
}

DeviceModel::~DeviceModel() {
  FreePages();
  FirmwareUpdateState& update = GetFirmwareUpdateState();
  // The shared update state outlives this object, so a pointer left there would dangle.
  if (update.updatingDevice == this) update.updatingDevice = nullptr;
  if (HidDevice) {
    if (HidController* controller = GetHidController())
      controller->CheckIn(HidDevice);
    else
      HidDevice.reset();
  }
}

void DeviceModel::OnPagesOpened() {
  if (IsVirtual() || IsOpen()) ReselectActiveProfile();
}

void DeviceModel::ApplyChanges(bool makeActive) {
  if (makeActive) Selection.applied = Selection.current;
}

ProfileRecord* DeviceModel::GetProfileRecord(int profile, Utf16Field& programPath) {
  programPath = {};
  return nullptr;
}

int DeviceModel::GetPageTable(PageTable& table) {
  // The shared three pages: performance, backlight, assignment.
  static constexpr int kCaptions[KeyboardPageCount] = {87, 88, 89};
  // Resetting leaves the slot after the three shared pages at -1.
  table = PageTable{};
  for (int page = 0; page < KeyboardPageCount; ++page) table[page] = PageCaptions{kCaptions[page], kCaptions[page]};
  return KeyboardPageCount;
}

int DeviceModel::MatchProfileProgram(int profile, const QString& path) {
  if (profile < 0 || profile >= ProfileCount) return -1;
  // The bound program as the profile's record holds it.
  Utf16Field bound;
  // The base GetProfileRecord returns null, so without an override this ends in -1.
  if (!GetProfileRecord(profile, bound) || !bound) return -1;
  const QString stored = bound.Text();
  return !stored.isEmpty() && stored.compare(path, Qt::CaseInsensitive) == 0 ? Selection.applied : -1;
}

bool DeviceModel::BuildPages(const QString& skinFolder, PageHost& mainWindow) {
  FreePages();
  Selection.activePage = 0;
  return true;
}

void DeviceModel::SetPagesFont(const QString& fontName, int charset) {
  for (auto& page : PageSkins)
    if (page) page->SetFont(fontName, charset);
}

// A negative vendor or product id makes the object virtual for good; SetVirtual(false) does not
// undo that.
bool DeviceModel::IsVirtual() const { return Virtual || VendorId < 0 || ProductId < 0; }

void DeviceModel::SetVirtual(bool flag) { Virtual = flag; }

bool DeviceModel::IsOpen() const { return HidDevice && HidDevice->IsPluggedIn() && HidDevice->IsCheckedOut(); }

bool DeviceModel::IsUsable(bool needSettings) const {
  const FirmwareUpdateState& update = GetFirmwareUpdateState();
  const bool updatingThis = update.updateInProgress && update.updatingDevice == this;
  if (!(updatingThis || IsVirtual() || IsOpen())) return false;
  // While any update runs, the settings requirement is dropped for every device. The updating
  // device itself passes the test above even when it is not open, as long as updateInProgress is
  // set.
  if (update.updateInProgress || !needSettings) return true;
  return SettingsLoaded;
}

int DeviceModel::SelectProfile(int index) {
  index = CheckProfileIndex(index);
  // An index outside the profiles is handed back with nothing selected, so callers must check the
  // range of the result.
  if (index < 0 || index >= ProfileCount) return index;
  Selection.current = index;
  OnProfileSelected(index);
  return index;
}

void DeviceModel::ShowPage(int index) {
  index = CheckPageIndex(index);
  if (index < 0) return;
  // Noted before the slot is tested, so a request for a page that is not built yet is kept.
  // activePage changes only once a page was really shown.
  Selection.requestedPage = index;
  if (index >= kPageSlotCount) return;
  if (!PageSkins[index]) return;
  PageSkins[index]->Show();
  Selection.activePage = index;
  OnPageShown(index);
}

void DeviceModel::FreePages() {
  for (auto& page : PageSkins) page.reset();
}

void DeviceModel::HidePages() {
  for (auto& page : PageSkins)
    if (page) page->Hide();
}

void DeviceModel::ReselectActiveProfile() {
  if (IsVirtual() || IsOpen()) SelectProfile(Selection.active);
}

void DeviceModel::StampTransferTime() {
  lastTransferMicros_ = Pump().MicroTicks();
  // The cast keeps the low 32 bits, so this tick wraps after about 49.7 days; the gap is measured
  // with the 64-bit microseconds instead.
  LastTransferTick = static_cast<uint32_t>(lastTransferMicros_ / 1000);
}

}  // namespace q905
