#pragma once
// The palette of the default skin set. The windows draw captions in greys
// (0x808080 normal, 0xC0C0C0 hover, white pressed, 0x4B4B4B disabled) and a
// green accent. Grey 0x808080 reaches 4.5:1 only on faces of luminance 0.009
// or less (about 0x16), so every surface a caption lies on stays that dark;
// buttons are told from the window by their light border, hover and pressed
// looks are lighter and glow, and disabled faces are flat with a dim border.

#include <QColor>

namespace q905::skingen::theme {

inline const QColor WindowTop{0x14, 0x15, 0x18};
inline const QColor WindowBottom{0x0e, 0x0f, 0x10};
inline const QColor TitleTop{0x16, 0x17, 0x1a};
inline const QColor TitleBottom{0x11, 0x12, 0x14};
inline const QColor Frame{0x3c, 0x40, 0x46};
inline const QColor PageFill{0x10, 0x11, 0x13};
inline const QColor Panel{0x14, 0x15, 0x18};
inline const QColor PanelBorder{0x30, 0x33, 0x39};
inline const QColor Inset{0x0e, 0x0f, 0x11};
inline const QColor InsetBorder{0x48, 0x4c, 0x53};

inline const QColor ButtonTop{0x16, 0x17, 0x1a};
inline const QColor ButtonBottom{0x10, 0x11, 0x13};
inline const QColor ButtonBorder{0x5c, 0x61, 0x69};
inline const QColor OverTop{0x45, 0x49, 0x50};
inline const QColor OverBottom{0x36, 0x39, 0x3f};
inline const QColor OverBorder{0x9a, 0xa0, 0xa7};
inline const QColor DownTop{0x18, 0x1a, 0x1d};
inline const QColor DownBottom{0x22, 0x25, 0x29};
inline const QColor DisableFill{0x13, 0x14, 0x16};
inline const QColor DisableBorder{0x2a, 0x2c, 0x30};

inline const QColor Accent{0x00, 0xff, 0x00};
inline const QColor AccentDeep{0x00, 0xa8, 0x00};
inline const QColor Warning{0xe0, 0x30, 0x30};

inline const QColor GlyphNormal{0x96, 0x9b, 0xa2};
inline const QColor GlyphOver{0xe4, 0xe7, 0xea};
inline const QColor GlyphBare{0xbc, 0xc1, 0xc7};
inline const QColor GlyphDisable{0x48, 0x4b, 0x50};

inline const QColor KeyFaceTop{0x2d, 0x30, 0x35};
inline const QColor KeyFaceBottom{0x23, 0x25, 0x29};
inline const QColor KeySkirt{0x11, 0x12, 0x14};
inline const QColor KeyLegend{0xc8, 0xcc, 0xd1};

// The colour outside the knob of the slider thumb pictures; it is their key
// colour and never drawn.
inline const QColor ThumbKey{0xff, 0x00, 0xff};

}  // namespace q905::skingen::theme
