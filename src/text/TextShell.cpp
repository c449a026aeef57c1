/*
 * Hands out the installed shell or a shared do-nothing one, so callers can use the reference
 * without testing it.
 */
#include "text/TextShell.h"

#include "sys/Installed.h"

namespace q905 {
namespace {

class NullTextShell final : public TextShell {
 public:
  void RecaptionAll() override {}
  void ShowCurrentPage() override {}
  void ApplyUiFont(const QString&, int) override {}
};

}  // namespace

TextShell& GetTextShell() {
  static NullTextShell none;
  return Installed<TextShell>::GetOr(none);
}

}  // namespace q905
