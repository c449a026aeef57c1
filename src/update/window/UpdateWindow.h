#pragma once
// The update window: the list of keyboards offered newer firmware, the
// firmware update of the ticked ones with the built-in image, and the
// update from a chosen HEX file when nothing is offered. Two skins share
// the borderless modal window: the offer list and the progress view.

#include "sys/EventPump.h"
#include "update/FirmwareOffers.h"
#include "update/window/DeviceFirmwareUpdate.h"

#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

class QEventLoop;
class QLineEdit;

namespace q905 {

class DeviceTable;
class SkinSurface;
class Skin;
class SkinItem;

struct UpdateWindowHooks {
  FirmwareShellHooks firmware;
  std::function<void(int count)> setUpdateBadge;
  // Game switching suspended (false) and resumed (true) around the window.
  std::function<void(bool on)> setGameSwitching;
  std::function<void(bool running)> markItemHandler;
  std::function<QRect()> mainWindowRect;
  // Opens a path with the desktop's "open" verb.
  std::function<void(const QString& path)> openPath;
  QString skinsFolder;  // empty: the program's skins folder
};

inline constexpr int kUpdateRows = 10;
inline constexpr int kCancelResult = 2;

class UpdateWindow : public QWidget {
  Q_OBJECT
 public:
  UpdateWindow(DeviceTable& devices, UpdateWindowHooks hooks, QWidget* parent = nullptr);
  ~UpdateWindow() override;

  // Marks every open device that can be updated and is incompatible or
  // older than its built-in image, and shows the count as the badge. False
  // while an update runs.
  bool RecountOffers();
  // Opens the window modally; the cancel result when a skin is missing.
  int ShowUpdateWindow(bool automatic, bool internal);
  // What each keyboard is offered.
  FirmwareOffers& Offers() { return offers_; }

  // The steps of ShowUpdateWindow, for a caller that runs its own loop.
  bool Open(bool automatic, bool internal);
  void CloseWindow();
  void StartRetryTimer();

  Skin* ListSkin() const { return listSkin_.get(); }
  Skin* ProgressSkin() const { return progressSkin_.get(); }
  bool ShowsProgress() const { return showsProgress_; }
  bool NoOffers() const { return noOffers_; }
  QLineEdit* Edit() const { return edit_; }
  // The device index + 1 of each row; -1 for an unused row.
  const std::array<int, kUpdateRows>& Rows() const { return rows_; }
  int Result() const { return result_; }

 protected:
  // Closed by the window manager or a quit: cancelled; while an update runs
  // only a quit gets through.
  void closeEvent(QCloseEvent* event) override;

 private:
  void DressList();
  void DressProgress();
  void ShowList();
  void ShowProgress();
  void PlaceSkin(Skin& skin);
  void OnItem(SkinItem* item);
  void OnRow(int row, bool checked);
  void RefreshButtons();
  void UpdateOffered();
  void Browse();
  void InternalUpdate();
  void Finish(int result);
  FirmwareShellHooks ModalHooks() const;

  DeviceTable& devices_;
  UpdateWindowHooks hooks_;
  FirmwareOffers offers_;
  SkinSurface* listSurface_;      // Image1
  SkinSurface* progressSurface_;  // Image2
  QLineEdit* edit_;               // EditLocalFirmwareName
  std::unique_ptr<Skin> listSkin_;
  std::unique_ptr<Skin> progressSkin_;
  std::array<int, kUpdateRows> rows_{};
  bool noOffers_ = false;
  bool progressFirst_ = false;
  bool internal_ = false;
  bool showsProgress_ = false;
  bool updating_ = false;
  int result_ = 0;
  QEventLoop* loop_ = nullptr;
  Timer retryTimer_{10000};  // TimerCheckNewVersionRetry
  int retriesLeft_ = 3;
  Timer internalTimer_{100};  // TimerInternalFwUpdateStart
};

}  // namespace q905
