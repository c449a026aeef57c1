#pragma once
// The macro manager's insert page: two small skins laid over the manager's
// options panel while rows are recorded or a delay is inserted before or
// after the selected event. Made by the manager page for each opening of the
// window; its items are found by name in its own table.

#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QString>

#include <functional>
#include <memory>

#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"

namespace q905 {

class MacroWindow;

class MacroInsertPage {
 public:
  explicit MacroInsertPage(MacroWindow& window);
  ~MacroInsertPage();
  MacroInsertPage(const MacroInsertPage&) = delete;
  MacroInsertPage& operator=(const MacroInsertPage&) = delete;

  // Loads and dresses the page's skins from the folder; false when one is
  // missing (the manager then offers no insert page).
  bool Build(const QString& folder);
  q905::Skin* Skin() const { return skin_.get(); }
  QMenu* Menu() const { return menu_.get(); }

  // The insert menu at the pointer; the page opens for the mode chosen.
  void ChooseMode();
  void Show(int mode);
  void Close();
  // Recording started or stopped while the page is open.
  void RecordingChanged(bool on);

 private:
  using Handler = std::function<void(SkinItem& item)>;
  void OnItem(SkinItem* item);
  void Finish(bool ok);

  MacroWindow& window_;
  QHash<QString, Handler> handlers_;
  // The surfaces outlive their skins.
  std::unique_ptr<SkinSurface> surface_;
  std::unique_ptr<SkinSurface> delaySurface_;
  std::unique_ptr<q905::Skin> skin_;
  std::unique_ptr<q905::Skin> delaySkin_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QLineEdit> fixedEdit_;
  std::unique_ptr<QLineEdit> delayEdit_;
};

}  // namespace q905
