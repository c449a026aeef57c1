// Every caption of the main window and of the keyboard's pages fits its
// item in every language the program offers, in the UI font and size the
// window draws it with: a cut caption ends in "..." on screen. Each also
// stands out from the face under it (support/CaptionContrast.h).

#include "PagesWindowFixture.h"
#include "app/MainWindow.h"
#include "device/DeviceTable.h"
#include "keyboard/KeyboardDevice.h"
#include "support/CaptionContrast.h"
#include "text/Language.h"
#include "text/TextShell.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

// The program's re-captioning without the tray: the main window, the
// keyboard's pages and the UI font for both.
class WindowRecaption final : public TextShell {
 public:
  WindowRecaption(DeviceTable& devices, TForm1& window) : devices_(devices), window_(window) {}
  void RecaptionAll() override {
    window_.Recaption();
    for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->RefreshPageTexts();
  }
  void ShowCurrentPage() override { window_.ShowPage(-1); }
  void ApplyUiFont(const QString& fontName, int charset) override {
    if (TSkin* skin = window_.Skin()) skin->SetFont(fontName, charset, true);
    for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->SetPagesFont(fontName, charset);
  }

 private:
  DeviceTable& devices_;
  TForm1& window_;
};

class CaptionFit : public test::PagesWindowFixture {
 protected:
  void SetUp() override {
    PagesWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    recaption = std::make_unique<WindowRecaption>(devices, *window);
    recaptionInstall.emplace(*recaption);
  }
  void TearDown() override {
    recaptionInstall.reset();
    PagesWindowFixture::TearDown();
  }

  std::unique_ptr<WindowRecaption> recaption;
  std::optional<ScopedInstall<TextShell>> recaptionInstall;
};

TEST_F(CaptionFit, NoCaptionOfTheMainWindowOrItsPagesIsCutOrDimInAnyOfferedLanguage) {
  const std::vector<OfferedLanguage> languages = GetOfferedLanguages();
  ASSERT_GE(languages.size(), 2u);
  // Portuguese first, so that the switch back to English is checked as well.
  for (auto it = languages.rbegin(); it != languages.rend(); ++it) {
    SCOPED_TRACE(it->caption.toStdString());
    ASSERT_TRUE(SwitchLanguage(it->languageId));
    const TSkin* skin = window->Skin();
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->FontFamily.isEmpty());
    // The selectors the keyboard brings along are part of what is shown.
    for (const char* shown : {"Page1", "Page2", "Page3", "Mode Select", "Profile Select", "Language"}) {
      const TSkinButton* item = skin->FindItem(QString::fromLatin1(shown));
      ASSERT_NE(item, nullptr) << shown;
      EXPECT_TRUE(item->Visible && !item->Caption.isEmpty()) << shown;
    }
    std::string cuts = test::CutCaptions(*skin, QStringLiteral("main"));
    std::string dim = test::LowContrastCaptions(*skin, QStringLiteral("main"));
    auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    for (int p = 0; p < 3; ++p) {
      ASSERT_NE(pages.Page(p), nullptr);
      // Hidden pages keep their captions; they are checked as if shown.
      cuts += test::CutCaptions(*pages.Page(p), QStringLiteral("page %1").arg(p));
      dim += test::LowContrastCaptions(*pages.Page(p), QStringLiteral("page %1").arg(p));
    }
    EXPECT_EQ(dim, "") << "in " << it->caption.toStdString();
    EXPECT_EQ(cuts, "") << "in " << it->caption.toStdString() << " with font "
                        << skin->FontFamily.toStdString();
  }
}

}  // namespace
}  // namespace q905
