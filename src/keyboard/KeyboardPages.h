#pragma once
// The keyboard's pages as the device object sees them. The pages are a
// Widgets library above the model; the program installs a maker
// (Installed<KeyboardPagesMaker>) and the device object creates its page set
// through it when asked to build its pages. Without a maker (q905ctl, core
// tests) the device builds no pages.

#include "sys/Installed.h"

#include <QString>

#include <memory>

namespace q905 {

class KeyboardDevice;
class KeyboardView;
class PageHost;

class KeyboardPages {
 public:
  virtual ~KeyboardPages() = default;
  // Bitmask of the pages built (7 for all three), 0 on failure. The page
  // skins go to the device's page slots.
  virtual int Build(const QString& skinsFolder, PageHost& host) = 0;
  virtual void PrepareShow(int page) = 0;
  // Starts reading the pictures of the page and of what shows with it,
  // ahead of a show that is likely to come.
  virtual void PreparePictures(int page) {}
  virtual void PageShown(int page) = 0;
  // which: -1 all, 0 performance, 1 lighting, 2 assignment.
  virtual void Refresh(int which) = 0;
  // The lighting, game-mode and key displays after the keyboard reported settings.
  virtual void RefreshSettingDisplays() = 0;
  // The lighting page's displays after a change made elsewhere.
  virtual void RefreshLighting() = 0;
  virtual void RefreshTexts() = 0;
  virtual void SetFont(const QString& fontName, int charset) = 0;
  virtual KeyboardView* View() = 0;
  // The key name the assignment menu was last opened for, or -1.
  virtual int MenuKey() const = 0;
};

class KeyboardPagesMaker {
 public:
  virtual ~KeyboardPagesMaker() = default;
  virtual std::unique_ptr<KeyboardPages> Make(KeyboardDevice& device) = 0;
};

}  // namespace q905
