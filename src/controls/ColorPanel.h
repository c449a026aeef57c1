#pragma once
// A full-colour picker: a panel showing two components of RGB across its
// face with a cross at the picked colour, and a bar linked to it for the
// third component with an arrow at its value. Colours are 0xBBGGRR.
// Both repaint only when what they show changes.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

namespace q905 {

enum ColorComponent { ComponentRed = 0, ComponentGreen = 1, ComponentBlue = 2 };

// Which component runs along the panel's width, its height and the bar.
struct ColorAxes {
  ColorComponent x = ComponentRed;
  ColorComponent y = ComponentGreen;
  ColorComponent z = ComponentBlue;
};
// The axis configuration by the order of (x, y, z) among red, green, blue:
// red across, blue down and green on the bar.
ColorAxes AxesXZY();

class ColorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ColorPanel(QWidget* parent = nullptr);

  uint32_t Colour() const;
  // Moves the cross; emits nothing.
  void SetColour(uint32_t colour);
  int Component(ColorComponent c) const { return rgb_[c]; }
  // One component from the user (the bar): emits ColourPicked when it changed.
  void PickComponent(ColorComponent c, int value);

  void SetAxes(const ColorAxes& axes);
  const ColorAxes& Axes() const { return axes_; }
  // Unreversed, values grow to the right and downwards.
  void SetReversed(bool x, bool y);
  void SetCrossColour(uint32_t colour);
  uint32_t CrossColour() const { return crossColour_; }

  // The value of the x / y component at a pixel (0..255), and back.
  int ValueAtX(int x) const;
  int ValueAtY(int y) const;
  int XOfValue(int value) const;
  int YOfValue(int value) const;
  int Repaints() const { return repaints_; }
  // Held while the left button is down on the panel or its bar: a picker
  // that only previews waits for the release before it takes the colour
  // back, so the cross follows the pointer meanwhile.
  bool Held() const { return held_; }
  void SetHeld(bool held);

 signals:
  // The user picked a colour (mouse on the panel, or the bar).
  void ColourPicked(uint32_t colour);
  // The colour changed, by the user or the program.
  void ColourChanged(uint32_t colour);
  // The button was let go after a press on the panel or its bar.
  void Released();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PickAt(QPoint p);
  void SetRgb(const std::array<int, 3>& rgb, bool byUser);
  void RebuildFace();

  std::array<int, 3> rgb_{0, 0, 0};
  ColorAxes axes_;
  bool reversedX_ = false, reversedY_ = false;
  uint32_t crossColour_ = 0xFFFFFF;
  QImage face_;  // the two axes at the current z value
  int faceZ_ = -1;
  int repaints_ = 0;
  bool held_ = false;
};

class ColorBar : public QWidget {
  Q_OBJECT
 public:
  explicit ColorBar(QWidget* parent = nullptr);

  // The bar shows and sets the panel's z component, in its cross colour.
  void SetPanel(ColorPanel* panel);
  ColorPanel* Panel() const { return panel_; }
  // Drawn on the side away from the panel's usual one.
  void SetArrowWidth(int width);
  int ArrowWidth() const { return arrowWidth_; }
  int Value() const;
  // The value at a pixel row of the bar (0..255, top is 255).
  int ValueAtY(int y) const;
  int Repaints() const { return repaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OnPanelColour();

  QPointer<ColorPanel> panel_;
  int arrowWidth_ = 5;
  uint32_t shown_ = 0xFFFFFFFFu;  // what the bar last showed, for repaints on change only
  int repaints_ = 0;
};

}  // namespace q905
