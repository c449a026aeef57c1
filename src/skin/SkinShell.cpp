#include "skin/SkinShell.h"

namespace q905 {
namespace {

SkinShell& DefaultShell() {
  static SkinShell shell;
  return shell;
}

SkinShell* installed = nullptr;

}  // namespace

void InstallSkinShell(SkinShell* shell) { installed = shell; }

SkinShell& CurrentSkinShell() { return installed ? *installed : DefaultShell(); }

}  // namespace q905
