#pragma once
// The pictures that lie loose in the skins folder: slider thumbs, the
// scroll-bar cell grid, the macro edit faces, the update tool button in its
// states, the device picture, and the tray icons beside the executable.

#include "Source.h"

#include <QImage>

#include <optional>
#include <vector>

namespace q905::skingen {

std::optional<QImage> RenderExtra(const SourceItem& extra);
std::vector<QImage> RenderTrayIcon(bool unplugged);

}  // namespace q905::skingen
