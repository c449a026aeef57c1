#pragma once
// What the keyboard model needs from its device object: the device's profile
// and page fields, its open state, and the page refresh and game switching
// pause around file changes. The
// device object binds its own to the model; an unbound model uses a default
// that keeps the fields itself and does nothing else, so it runs headless.

#include "keyboard/ProfileRecord.h"

#include <QString>

namespace q905 {

class KeyboardShell {
 public:
  virtual ~KeyboardShell() = default;

  virtual int CurrentProfile() const { return currentProfile_; }
  virtual void SetCurrentProfile(int profile) { currentProfile_ = profile; }
  virtual int ActiveProfile() const { return activeProfile_; }
  virtual void SetActiveProfile(int profile) { activeProfile_ = profile; }
  virtual int ActivePage() const { return activePage_; }
  virtual void SetActivePage(int page) { activePage_ = page; }
  virtual bool IsKeyboardOpen() const { return false; }
  virtual bool IsKeyboardCompatible() const { return true; }

  virtual void SetGameSwitching(bool on, bool remember) {}
  virtual void RefreshPages() {}

 private:
  int currentProfile_ = 0;
  int activeProfile_ = 0;
  int activePage_ = 2;
};

}  // namespace q905
