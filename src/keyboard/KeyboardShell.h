#pragma once
// What the keyboard model needs from the device object and the shell above
// it: the device's profile and page fields, its open state, its copies of
// the game program paths, page refreshes and live changes. The device
// object installs its own; the default keeps the fields itself and does
// nothing else, so the model runs headless and in tests.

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

  // The device's copy of profile p's game program path (ProfilePrograms).
  virtual QString ProfileProgram(int profile) const;
  virtual void SetProfileProgram(int profile, const QString& path);

  virtual void SetGameSwitching(bool on, bool remember) {}
  virtual void RefreshPages() {}
  virtual void RefreshModeSelector() {}
  virtual void StartLiveChange(int kind) {}
  virtual void ClearKeyMarks() {}
  // The keyboard's own factory reset of the current profile.
  virtual void RunFactoryResetSequence() {}

 private:
  int currentProfile_ = 0;
  int activeProfile_ = 0;
  int activePage_ = 2;
  QString programs_[5];
};

// The installed shell, or the default one.
KeyboardShell& GetKeyboardShell();
// The caller keeps the object alive; nullptr goes back to the default.
void InstallKeyboardShell(KeyboardShell* shell);

}  // namespace q905
