#pragma once
// The light sync dialog's colour choice by mouse: a panel of hue (across)
// and saturation (down) at the chosen brightness, and a bar of brightness
// for the chosen hue and saturation. Colours are 0x00BBGGRR.

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace q905 {

class HsvPanel : public QWidget {
 public:
  enum class Kind { HueSaturation, Brightness };
  HsvPanel(Kind kind, QWidget* parent);

  // Moves the marker to the colour without reporting it.
  void SetColour(uint32_t colour);
  uint32_t Colour() const;
  // Called with the picked colour while the user drags.
  void SetOnPick(std::function<void(uint32_t)> onPick) { onPick_ = std::move(onPick); }
  // The other half of the pair, kept in step with this one's picks.
  void SetPartner(HsvPanel* partner) { partner_ = partner; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Pick(QPoint at);
  bool Vertical() const { return height() > width(); }

  Kind kind_;
  int hue_ = 0;
  int saturation_ = 255;
  int value_ = 255;
  std::function<void(uint32_t)> onPick_;
  HsvPanel* partner_ = nullptr;
};

}  // namespace q905
