#pragma once
// Scroll bars of the program's list views painted from the skin's
// "ScrollBar.bmp": a grid of 18-pixel cells, eight columns (up, down, thumb
// and track of the vertical bar; left, right, thumb and track of the
// horizontal one) by three rows (normal, hover, pressed). Without a usable
// picture the list views keep the standard bars.

#include "skin/Bitmap.h"
#include "skin/ScrollGeometry.h"
#include "sys/EventPump.h"

#include <QImage>
#include <QScrollBar>

class QAbstractScrollArea;

namespace q905 {

inline constexpr int ScrollCell = 18;

// Loads the picture (a ".bmp" name, at least 8 x 3 cells); false keeps the standard look.
bool SetScrollBarPicture(const QString& path);
bool HasScrollBarPicture();
// Gives the list view skinned bars when the picture is there; false otherwise.
bool AttachSkinScrollBars(QAbstractScrollArea* list);

class SkinScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  SkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  ScrollInfo Info() const;
  ScrollGeometry Geometry() const;
  ScrollPart HotPart() const { return hot_; }
  ScrollPart PressedPart() const { return pressed_; }
  int Look() const { return look_; }
  bool Repeating() const { return repeat_.Enabled(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Track(QPoint point, bool down, bool press);
  void StepPressedPart();
  void Repeat();

  ScrollPart hot_ = PartNone;
  ScrollPart pressed_ = PartNone;
  int look_ = 0;
  int dragStartCoordinate_ = 0;
  int dragStartPosition_ = 0;
  bool dragged_ = false;
  // The repeat runs on the event pump, the pointer as the last mouse event left it.
  bool buttonDown_ = false;
  QPoint lastPoint_;
  Timer repeat_;
};

}  // namespace q905
