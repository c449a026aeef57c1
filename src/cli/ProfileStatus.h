#pragma once
// The lines of q905ctl's status command that come from a profile record:
// name, mode, lighting, game mode, repeat settings and the six macro keys.
// A record read from a file is outside input, so every field is shown
// whatever value it holds.

#include <QTextStream>

namespace q905 {
class KeyboardModel;
}

namespace q905::cli {

// Profile p (0..4) shown as the active one; presetKeyCaption as the
// keyboard's own captions say it.
void WriteProfileStatus(KeyboardModel& model, int p, bool presetKeyCaption, QTextStream& out);

}  // namespace q905::cli
