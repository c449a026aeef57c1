#pragma once
// The program's icons: the tray icons (plugged and unplugged) and the
// desktop icon. Every size is drawn on its own pixel grid, so no size is a
// blurred scaling of another.

#include <QColor>
#include <QImage>

#include <vector>

namespace q905::skingen {

// Sizes held by the tray icon files.
inline constexpr int TrayIconSizes[] = {16, 22, 24, 32, 48, 64};
// Sizes of the desktop icon PNGs.
inline constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The glyph's colour in the tray. Mid-bright on purpose: it keeps a contrast
// of more than 3:1 against dark and light panels alike.
QColor TrayGlyphColour(bool unplugged);

QImage TrayIconImage(int size, bool unplugged);
std::vector<QImage> TrayIconImages(bool unplugged);
QImage DesktopIconImage(int size);

}  // namespace q905::skingen
