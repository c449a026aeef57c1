// The keyboard device's page slots, handed on to its page set.

#include "keyboard/KeyboardDevice.h"

namespace q905 {

bool KeyboardDevice::BuildPages(const QString& skinFolder, PageHost& mainWindow) {
  KeyboardPagesMaker* maker = Installed<KeyboardPagesMaker>::Get();
  // With no maker installed the base class builds the pages, and pages_ is left alone.
  if (!maker) return DeviceModel::BuildPages(skinFolder, mainWindow);
  FreePages();
  pages_.reset();
  std::unique_ptr<KeyboardPages> pages = maker->Make(*this);
  // On failure the pages built so far are freed while the local page set still exists. pages_
  // takes the new set only after success, so it stays empty otherwise.
  if (!pages || pages->Build(skinFolder, mainWindow) == 0) {
    FreePages();
    return false;
  }
  pages_ = std::move(pages);
  return true;
}

int KeyboardDevice::CheckPageIndex(int index) {
  if (pages_) pages_->PrepareShow(index);
  // The index is never changed; the slot only gives the page set time to prepare.
  return index;
}

void KeyboardDevice::PreparePageShow(int index) {
  if (pages_) pages_->PreparePictures(index);
}

void KeyboardDevice::OnPageShown(int index) {
  if (pages_) pages_->PageShown(index);
}

void KeyboardDevice::RefreshPageTexts() {
  if (pages_) pages_->RefreshTexts();
}

void KeyboardDevice::SetPagesFont(const QString& fontName, int charset) {
  if (pages_)
    pages_->SetFont(fontName, charset);
  else
    DeviceModel::SetPagesFont(fontName, charset);
}

bool KeyboardDevice::UsesUserKeyMenu() {
  if (!Info().userKeyUsage || !pages_) return false;
  const int key = pages_->MenuKey();
  // The user key menu applies to a selected key that is not a macro key; a negative key fails the
  // first test.
  return key >= 0 && keyMap_.MacroKeyOf(key) < 0;
}

}  // namespace q905
