#pragma once
// The one pattern for what is process-wide. A service object is created and
// owned by a composition root (q905's start-up, a q905ctl session, a test
// fixture), which installs it for its lifetime; code below reaches it through
// Installed<T>::Get() or the service's free-function face. Nothing else
// installs, and every root clears what it installed before it goes.

namespace q905 {

template <class T>
class Installed {
 public:
  // The installed object, or nullptr.
  static T* Get() noexcept { return slot_; }
  // The installed object, or the given fallback (a service's headless answer).
  static T& GetOr(T& fallback) noexcept { return slot_ ? *slot_ : fallback; }
  // The caller keeps the object alive until Reset or the next Install.
  static void Install(T& object) noexcept { slot_ = &object; }
  static void Reset() noexcept { slot_ = nullptr; }

 private:
  static inline T* slot_ = nullptr;
};

// Installs an object for a scope and puts back what was installed before.
template <class T>
class ScopedInstall {
 public:
  explicit ScopedInstall(T& object) : previous_(Installed<T>::Get()) { Installed<T>::Install(object); }
  ~ScopedInstall() {
    if (previous_)
      Installed<T>::Install(*previous_);
    else
      Installed<T>::Reset();
  }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  T* previous_;
};

}  // namespace q905
