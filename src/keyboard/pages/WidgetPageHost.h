#pragma once
// The main window as the pages of a Widgets library see it: the device
// layer's page host plus the window the page skins are built on.

#include "device/PageHost.h"

class QWidget;

namespace q905 {

class WidgetPageHost : public PageHost {
 public:
  virtual QWidget* PageWindow() = 0;
};

}  // namespace q905
