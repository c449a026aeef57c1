#pragma once
// One stderr line for the debug trace, for services that decline to act.

#include "sys/SystemHelpers.h"

#include <QString>

#include <cstdio>

namespace q905 {

inline void DebugNote(const QString& text) {
  if (DebugOutput()) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace q905
