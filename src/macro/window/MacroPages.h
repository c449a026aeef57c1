#pragma once
// The pages of the macro window, one for each mode: key combination, fire
// (mouse button or keyboard key), macro manager and macro selection. A page
// dresses its skin's items and places the window's controls on them, shows
// the working record, builds the record at "Ok" and handles its items,
// found by name in its table. The window is the shell they share.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace q905 {

class MacroInsertPage;
class MacroWindow;
class SkinItem;

class MacroPage {
 public:
  explicit MacroPage(MacroWindow& window) : window_(window) {}
  virtual ~MacroPage() = default;
  MacroPage(const MacroPage&) = delete;
  MacroPage& operator=(const MacroPage&) = delete;

  // Dresses the freshly loaded skin; folder holds the window's skins.
  virtual void Build(const QString& folder) = 0;
  // Shows the working record on the page.
  virtual void Show() = 0;
  // "Ok": builds the working record from the page; false when it cannot be.
  virtual bool Ok() = 0;
  // An item other than "Ok", "Cancel" and "Exit" was used.
  virtual void OnItem(SkinItem& item);
  // The window is closed from outside, as its "Cancel" does.
  virtual void Cancelling() {}

  // The choice list's entries, and one of them chosen.
  using AddChoice = std::function<void(const QString& caption, int tag)>;
  virtual void FillChoices(const AddChoice& add) {}
  virtual void Choose(int tag) {}

  // The manager's insert page; none on the other pages.
  virtual MacroInsertPage* InsertPage() const { return nullptr; }

 protected:
  using Handler = std::function<void(SkinItem& item)>;
  void On(const QString& name, Handler handler) { handlers_.insert(name, std::move(handler)); }

  MacroWindow& window_;

 private:
  QHash<QString, Handler> handlers_;
};

// The page of the mode (DialogKeyCombination ... DialogMacroSelect), made
// where the pages are (MacroModePages.cpp, MacroWindowManager.cpp).
std::unique_ptr<MacroPage> MakeMacroPage(int mode, MacroWindow& window);
std::unique_ptr<MacroPage> MakeMacroManagerPage(MacroWindow& window);

}  // namespace q905
