/*
 * Looks up the shell on each call, with a static fallback, so callers need no null check.
 */
#include "skin/SkinShell.h"

#include "sys/Installed.h"

namespace q905 {

SkinShell& GetSkinShell() {
  static SkinShell none;
  return Installed<SkinShell>::GetOr(none);
}

}  // namespace q905
