#pragma once
// Where a device model builds its pages: the main window as the device layer
// sees it. The device layer names no toolkit type; the windows' side derives
// its own host from this (the pages' Widgets library reaches the window
// through that derived type).

namespace q905 {

class PageHost {
 public:
  virtual ~PageHost() = default;
  // The pages' origin inside the main window's client area.
  virtual int PageLeft() const = 0;
  virtual int PageTop() const = 0;
};

}  // namespace q905
