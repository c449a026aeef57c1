#include "update/window/UpdateWindow.h"

#include "device/DeviceModel.h"
#include "device/DeviceTable.h"
#include "device/FirmwareUpdateState.h"
#include "skin/Skin.h"
#include "skin/SkinItems.h"
#include "skin/widget/SkinSurface.h"
#include "skin/widget/SkinnedModal.h"
#include "skin/widget/WidgetSkin.h"
#include "text/Texts.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>

namespace q905 {

// The device list and the progress view have a skin each.
namespace list_items = skin_items::update_hint;
namespace progress_items = skin_items::update_exe;

namespace {

// Colours hold red in the low byte, so 0x0000FF is red.
constexpr uint32_t White = 0xFFFFFF, Red = 0x0000FF;
constexpr uint32_t ButtonNormal = 0x808080, ButtonHot = 0xC0C0C0, ButtonPressed = 0xFFFFFF, ButtonDisabled = 0x4B4B4B;
constexpr int Centre = 0, Left = -1;

// Rows count from 0 and the skin's names from 1: row 0 is "DeviceSel1". OnItem reverses this.
QString RowName(int row) { return QStringLiteral("DeviceSel%1").arg(row + 1); }

}  // namespace

UpdateWindow::UpdateWindow(DeviceTable& devices, UpdateWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      devices_(devices),
      hooks_(std::move(hooks)),
      listSurface_(new SkinSurface(this)),
      progressSurface_(new SkinSurface(this)),
      edit_(new QLineEdit(this)) {
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_QuitOnClose, false);
  edit_->setObjectName(QStringLiteral("EditLocalFirmwareName"));
  edit_->setReadOnly(true);
  edit_->setFrame(false);
  edit_->setContextMenuPolicy(Qt::NoContextMenu);
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
  edit_->hide();
  rows_.fill(-1);
  retryTimer_.SetOnTimer([this] {
    retryTimer_.Stop();
    if (retriesLeft_ > 0 && RecountOffers()) --retriesLeft_;
  });
  internalTimer_.SetOnTimer([this] {
    internalTimer_.Stop();
    InternalUpdate();
  });
}

UpdateWindow::~UpdateWindow() {
  if (loop_) loop_->exit();
}

bool UpdateWindow::RecountOffers() {
  if (updating_ || GetFirmwareUpdateState().updateInProgress) return false;
  int count = 0;
  for (int i = 0; i < devices_.Count(); ++i) {
    DeviceModel* device = devices_.Get(i);
    if (!device) continue;
    // Only with an image to send: without one there is nothing to offer.
    FirmwareOffer& offer = offers_.Of(*device);
    if (device->IsOpen() && device->Info().firmwareUpdate && offer.builtIn.version >= 0 &&
        (!device->Compatible || device->DeviceVersion < offer.builtIn.version))
      offer.offered = true;
    if (offer.offered) ++count;
  }
  if (hooks_.setUpdateBadge) hooks_.setUpdateBadge(count);
  return true;
}

void UpdateWindow::StartRetryTimer() { retryTimer_.Start(); }

int UpdateWindow::ShowUpdateWindow(bool automatic, bool internal) {
  if (loop_ || !Open(automatic, internal)) return kCancelResult;
  QPointer<UpdateWindow> self(this);
  QEventLoop loop;
  loop_ = &loop;
  show();
  raise();
  activateWindow();
  if (result_ == 0) loop.exec(QEventLoop::DialogExec);
  if (!self) return kCancelResult;
  loop_ = nullptr;
  CloseWindow();
  return result_ == 0 ? kCancelResult : result_;
}

bool UpdateWindow::Open(bool automatic, bool internal) {
  if (hooks_.setGameSwitching) hooks_.setGameSwitching(false);
  if (hooks_.markItemHandler) hooks_.markItemHandler(true);
  result_ = 0;
  const QString folder = SkinsFolderOr(hooks_.skinsFolder);
  const auto callback = [this](q905::Skin&, SkinItem* item) { OnItem(item); };
  listSkin_ = CreateWidgetSkin(folder, QStringLiteral("skin_update_hint.ini"), this, listSurface_, callback, 0, 0);
  progressSkin_ =
      CreateWidgetSkin(folder, QStringLiteral("skin_update_exe.ini"), this, progressSurface_, callback, 0, 0);
  if (!listSkin_ || !progressSkin_) {
    CloseWindow();
    return false;
  }
  bool anyOffered = false;
  for (int i = 0; i < devices_.Count(); ++i)
    if (devices_.Get(i) && offers_.Of(*devices_.Get(i)).offered) anyOffered = true;
  noOffers_ = progressFirst_ = internal || !anyOffered;
  internal_ = internal;
  DressList();
  DressProgress();
  if (progressFirst_)
    ShowProgress();
  else
    ShowList();
  if (internal) internalTimer_.Start();
  return true;
}

void UpdateWindow::CloseWindow() {
  retryTimer_.Stop();
  internalTimer_.Stop();
  hide();
  edit_->hide();
  listSkin_.reset();
  progressSkin_.reset();
  showsProgress_ = false;
  if (hooks_.setGameSwitching) hooks_.setGameSwitching(true);
  if (hooks_.markItemHandler) hooks_.markItemHandler(false);
}

// The offer's row: the device and file as DescribeOffer gives them, with
// the version the keyboard runs before the offered one ("V: 1.03 → 1.04").
static QString OfferCaption(const DeviceModel& device, const FirmwareOffer& offer) {
  const QString offered = VersionText(static_cast<uint16_t>(offer.builtIn.version));
  if (device.DeviceVersion < 0) return DescribeOffer(device, offer);
  const QString running = VersionText(static_cast<uint16_t>(device.DeviceVersion));
  return device.Info().name +
         QStringLiteral("(%1, V: %2 \u2192 %3)").arg(device.Info().firmwareDescription, running, offered);
}

void UpdateWindow::DressList() {
  q905::Skin& s = *listSkin_;
  s.DressItemPlain(list_items::CaptionTitle, GetText(TextId::UpdateTitle), Centre, 16, White, StyleBold, false, false,
                   false, {});
  setWindowTitle(GetText(TextId::UpdateTitle));
  const std::pair<QLatin1StringView, TextId> buttons[] = {{list_items::Update, TextId::UpdateButton},
                                                          {list_items::Download, TextId::Download},
                                                          {list_items::Cancel, TextId::CancelButton}};
  for (const auto& [name, text] : buttons)
    s.DressItemFourColours(name, GetText(text), Centre, 10, ButtonNormal, ButtonHot, ButtonPressed, ButtonDisabled,
                           StyleBold, false, false, false, {});
  rows_.fill(-1);
  for (int row = 0; row < kUpdateRows; ++row) {
    s.MakeCheckItem(RowName(row), -1, false);  // each keyboard ticked on its own
    s.SetItemVisible(RowName(row), false);
  }
  int row = 0;
  for (int i = 0; i < devices_.Count() && row < kUpdateRows; ++i) {
    DeviceModel* device = devices_.Get(i);
    if (!device || !offers_.Of(*device).offered) continue;
    const FirmwareOffer& offer = offers_.Of(*device);
    rows_[size_t(row)] = i + 1;
    s.DressItemFourColours(RowName(row), OfferCaption(*device, offer), Left, 10, ButtonNormal, ButtonHot, White,
                           ButtonDisabled, StyleBold, false, false, false, {});
    // No release notes are available.
    s.SetItemHint(RowName(row), QString(), false, false);
    s.SetItemVisible(RowName(row), true);
    s.SetItemChecked(RowName(row), !offer.declined);
    ++row;
  }
  RefreshButtons();
  s.RefreshCaptions({}, false);
}

void UpdateWindow::DressProgress() {
  q905::Skin& s = *progressSkin_;
  const auto caption = [&](QLatin1StringView name, const QString& text, int alignment, uint32_t colour) {
    s.DressItemPlain(name, text, alignment, 11, colour, StyleBold, false, true, false, {});
  };
  // The same title as the list's, so the window keeps its look between its views.
  s.DressItemPlain(progress_items::CaptionTitle, GetText(TextId::UpdateTitle), Centre, 16, White, StyleBold, false,
                   false, false, {});
  caption(progress_items::CaptionPath, GetText(TextId::PathLocal), Left, White);
  caption(progress_items::CaptionDownloadFileName, QString(), Left, White);
  caption(progress_items::CaptionState, QString(), Left, White);
  caption(progress_items::CaptionHint, GetText(TextId::UpdatePowerWarning), Centre, Red);
  for (QLatin1StringView name : {progress_items::Close, progress_items::Borwse, progress_items::Exit})
    s.DressItemFourColours(name, name == progress_items::Close ? GetText(TextId::Close) : QString(), Centre, 10,
                           ButtonNormal, ButtonHot, ButtonPressed, ButtonDisabled, StyleBold, false, false, false, {});
  // The bar alone: the skin's bar is too low for its percentage text.
  s.MakeProgressItem(progress_items::ProgressBar, 0, 100, 0, 0, false, false);
  s.SetItemEnabled(progress_items::ProgressBar, false);
  s.RefreshCaptions({}, false);
}

void UpdateWindow::PlaceSkin(q905::Skin& skin) {
  PlaceSkinnedWindow(*this, skin, hooks_.mainWindowRect ? hooks_.mainWindowRect() : QRect());
}

void UpdateWindow::ShowList() {
  showsProgress_ = false;
  progressSurface_->hide();
  edit_->hide();
  listSurface_->show();
  PlaceSkin(*listSkin_);
}

void UpdateWindow::ShowProgress() {
  showsProgress_ = true;
  listSurface_->hide();
  progressSurface_->show();
  q905::Skin& s = *progressSkin_;
  s.SetItemCaption(progress_items::CaptionTitle, GetText(TextId::UpdateTitle));
  s.SetItemCaption(progress_items::CaptionDownloadFileName, QString());
  s.SetItemsEnabled({progress_items::Close, progress_items::Exit}, noOffers_);
  s.SetItemEnabled(progress_items::Borwse, noOffers_ && !internal_);
  s.SetItemTextColour(progress_items::CaptionHint, Red, true);
  s.SetItemVisible(progress_items::CaptionHint, false);
  edit_->clear();
  if (SkinItem* place = s.FindItem(progress_items::LocalFileName)) {
    const IntRect r = place->ItemRect;
    edit_->setGeometry(r.left + 4, r.top + 4, r.Width() - 8, r.Height() - 8);
    edit_->show();
    edit_->raise();
  }
  PlaceSkin(s);
}

void UpdateWindow::OnItem(SkinItem* item) {
  if (!item) return;
  const QString& name = item->Name;
  if (name.startsWith(QLatin1String("DeviceSel"))) {
    bool ok = false;
    const int row = name.mid(9).toInt(&ok) - 1;
    if (ok && row >= 0 && row < kUpdateRows) OnRow(row, item->Checked);
  } else if (name == list_items::Update) {
    UpdateOffered();
  } else if (name == progress_items::Borwse) {
    Browse();
  } else if (name == list_items::Cancel || name == progress_items::Exit || name == progress_items::Close) {
    Finish(kCancelResult);
  }
}

void UpdateWindow::OnRow(int row, bool checked) {
  if (DeviceModel* device = devices_.Get(rows_[size_t(row)] - 1)) offers_.Of(*device).declined = !checked;
  RefreshButtons();
}

void UpdateWindow::RefreshButtons() {
  bool update = false;
  for (int index : rows_) {
    DeviceModel* device = index > 0 ? devices_.Get(index - 1) : nullptr;
    if (!device) continue;
    const FirmwareOffer& offer = offers_.Of(*device);
    if (offer.offered && !offer.declined) update = true;
  }
  listSkin_->SetItemEnabled(list_items::Update, update);
  // No image is ever downloaded: the program sends only what it carries or a chosen file.
  listSkin_->SetItemEnabled(list_items::Download, false);
}

FirmwareShellHooks UpdateWindow::ModalHooks() const {
  FirmwareShellHooks hooks = hooks_.firmware;
  QPointer<const UpdateWindow> self(this);
  hooks.writing = [self, outer = hooks_.firmware.writing](bool writing) {
    if (self && self->progressSkin_) self->progressSkin_->SetItemVisible(progress_items::CaptionHint, writing);
    if (outer) outer(writing);
  };
  return hooks;
}

void UpdateWindow::UpdateOffered() {
  std::vector<DeviceModel*> chosen;
  for (int index : rows_) {
    DeviceModel* device = index > 0 ? devices_.Get(index - 1) : nullptr;
    if (device && offers_.Of(*device).offered && !offers_.Of(*device).declined) chosen.push_back(device);
  }
  if (chosen.empty()) return;
  QPointer<UpdateWindow> self(this);
  ShowProgress();
  updating_ = true;
  for (DeviceModel* device : chosen) {
    if (!progressSkin_ || Pump().Terminating()) break;
    // A copy: the keyboard restarts during the update, which renews its offer.
    const FirmwareOffer offer = offers_.Of(*device);
    progressSkin_->SetItemCaption(progress_items::CaptionDownloadFileName, DescribeOffer(*device, offer));
    UpdateDeviceFirmware(*device, &offer.builtIn, edit_, progressSkin_.get(), false, progress_items::ProgressBar,
                         progress_items::CaptionState, ModalHooks());
    if (!self) return;
  }
  updating_ = false;
  RecountOffers();
  if (progressSkin_) progressSkin_->SetItemsEnabled({progress_items::Close, progress_items::Exit}, true);
}

void UpdateWindow::Browse() {
  DeviceModel* device = devices_.Current();
  if (!noOffers_ || !device || !device->Info().firmwareUpdate) {
    if (hooks_.openPath) hooks_.openPath(edit_->text());
    return;
  }
  QPointer<UpdateWindow> self(this);
  q905::Skin& s = *progressSkin_;
  const bool browse = s.IsItemEnabled(progress_items::Borwse);
  s.SetItemsEnabled({progress_items::Close, progress_items::Exit, progress_items::Borwse}, false);
  updating_ = true;
  UpdateDeviceFirmware(*device, nullptr, edit_, &s, false, progress_items::ProgressBar, progress_items::CaptionState,
                       ModalHooks());
  if (!self || !progressSkin_) return;
  updating_ = false;
  RecountOffers();
  s.SetItemsEnabled({progress_items::Close, progress_items::Exit}, true);
  s.SetItemEnabled(progress_items::Borwse, browse);
}

void UpdateWindow::InternalUpdate() {
  DeviceModel* device = devices_.Current();
  if (!device || !progressSkin_) return;
  QPointer<UpdateWindow> self(this);
  q905::Skin& s = *progressSkin_;
  const bool browse = s.IsItemEnabled(progress_items::Borwse);
  s.SetItemsEnabled({progress_items::Close, progress_items::Exit, progress_items::Borwse}, false);
  const BuiltInImage builtIn = offers_.Of(*device).builtIn;
  s.SetItemCaption(
      progress_items::CaptionDownloadFileName,
      device->Info().name + QStringLiteral("(V: %1)").arg(VersionText(static_cast<uint16_t>(builtIn.version))));
  updating_ = true;
  const int result = UpdateDeviceFirmware(*device, &builtIn, edit_, &s, true, progress_items::ProgressBar,
                                          progress_items::CaptionState, ModalHooks());
  if (!self || !progressSkin_) return;
  updating_ = false;
  RecountOffers();
  s.SetItemsEnabled({progress_items::Close, progress_items::Exit}, true);
  s.SetItemEnabled(progress_items::Borwse, browse);
  if (result != 0) Finish(kCancelResult);
}

void UpdateWindow::closeEvent(QCloseEvent* event) {
  // A real quit closes every window first and is dropped when one refuses,
  // so it must get through mid-update: the update's waits end on their own
  // once the program is terminating.
  if (updating_ && !Pump().Terminating()) {
    event->ignore();
    return;
  }
  Finish(kCancelResult);
}

void UpdateWindow::Finish(int result) {
  if (result_ == 0) result_ = result;
  if (loop_) {
    loop_->exit();
    loop_ = nullptr;
  }
  hide();
}

}  // namespace q905
