#pragma once
// The pictures that lie loose in the skins folder: slider thumbs, the
// scroll-bar cell grid, the macro edit faces, the update tool button in its
// states and the device picture. The icons are drawn by TrayIcon.h.

#include "Source.h"

#include <QImage>

#include <optional>

namespace q905::skingen {

std::optional<QImage> RenderExtra(const SourceItem& extra);

}  // namespace q905::skingen
