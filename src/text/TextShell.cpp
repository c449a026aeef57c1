#include "text/TextShell.h"

namespace q905 {
namespace {

class NullTextShell final : public TextShell {
 public:
  void RecaptionAll() override {}
  void ShowCurrentPage() override {}
  void ApplyUiFont(const QString&, int) override {}
};

NullTextShell nullShell;
TextShell* installedShell = &nullShell;

}  // namespace

void InstallTextShell(TextShell* shell) { installedShell = shell ? shell : &nullShell; }

void ShellRecaptionAll() { installedShell->RecaptionAll(); }
void ShellShowCurrentPage() { installedShell->ShowCurrentPage(); }
void ShellApplyUiFont(const QString& fontName, int charset) {
  installedShell->ApplyUiFont(fontName, charset);
}

}  // namespace q905
