#pragma once
// The captions of a skin that do not fit their items in the font the skin
// draws them with; a cut caption ends in "..." on screen.

#include "skin/Skin.h"
#include "skin/SkinShell.h"
#include "skin/SkinText.h"
#include "text/Language.h"
#include "text/Texts.h"
#include "text/UiFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace q905::test {

// Where the engine draws the caption's text: aligned captions are indented
// by 4 pixels, single lines centred vertically.
inline IntRect TextArea(const Skin& skin, const SkinItem& item, const SkinFont& look) {
  IntRect room = item.CaptionRect;
  if (item.Alignment < 0) room.left += 4;
  if (item.Alignment > 0) room.right -= 4;
  const QFont font = MakeSkinFont(skin.FontFamily, look);
  IntRect need = MeasureText(font, room, item.Caption, item.MultiLine ? TextWordBreak : TextSingleLine);
  const int w = std::min(need.Width(), room.Width()), h = std::min(need.Height(), room.Height());
  const int left = item.Alignment < 0   ? room.left
                   : item.Alignment > 0 ? room.right - w
                                        : room.left + (room.Width() - w) / 2;
  const int top = room.top + (room.Height() - h) / 2;
  return {left, top, left + w, top + h};
}

// A button's caption (an item whose caption changes with hover or press)
// keeps ButtonMargin pixels between its text and the item's left and right
// edges.
inline constexpr int ButtonMargin = 6;

inline bool KeepsMargin(const Skin& skin, const SkinItem& item, const SkinFont& look) {
  const bool reacts = item.Fonts[FontHot].colour != item.Fonts[FontNormal].colour ||
                      item.Fonts[FontPressed].colour != item.Fonts[FontNormal].colour;
  if (!reacts || item.Kind != KindButton || item.MultiLine) return true;
  IntRect room = item.CaptionRect;
  if (item.Alignment < 0) room.left += 4;
  if (item.Alignment > 0) room.right -= 4;
  const int w = MeasureText(MakeSkinFont(skin.FontFamily, look), room, item.Caption, TextSingleLine).Width();
  const int left = item.Alignment < 0   ? room.left
                   : item.Alignment > 0 ? room.right - w
                                        : room.left + (room.Width() - w) / 2;
  return left - item.ItemRect.left >= ButtonMargin && item.ItemRect.right - (left + w) >= ButtonMargin;
}

// The room the engine leaves a caption and the size the text needs there,
// in every look the item can take, and a button's margin; one line per
// caption that does not fit.
inline std::string CutCaptions(const Skin& skin, const QString& window) {
  std::string cuts;
  for (const auto& owned : skin.Items) {
    const SkinItem& item = *owned;
    if (!item.Visible || item.Caption.isEmpty()) continue;
    if (item.Kind == KindPicture || item.Kind == KindSwatch || item.Kind == KindColour) continue;
    IntRect room = item.Kind == KindProgress ? item.MainPart.rect : item.CaptionRect;
    if (item.Kind != KindSpin && item.Kind != KindProgress) {
      if (item.Alignment < 0) room.left += 4;
      if (item.Alignment > 0) room.right -= 4;
    }
    std::set<std::pair<int, int>> seen;
    for (const SkinFont& look : item.Fonts) {
      if (!seen.insert({look.size, look.style}).second) continue;
      const QFont font = MakeSkinFont(skin.FontFamily, look);
      const unsigned flags = item.MultiLine ? TextWordBreak : TextSingleLine;
      const IntRect need = MeasureText(font, room, item.Caption, flags);
      const bool margin = KeepsMargin(skin, item, look);
      if (need.Width() <= room.Width() && need.Height() <= room.Height() && margin) continue;
      cuts += QStringLiteral("%1 \"%2\" \"%3\" (%4 pt): needs %5x%6, has %7x%8%9\n")
                  .arg(window, item.Name, item.Caption)
                  .arg(look.size)
                  .arg(need.Width())
                  .arg(need.Height())
                  .arg(room.Width())
                  .arg(room.Height())
                  .arg(margin ? QString() : QStringLiteral(" (closer than 6 px to its edges)"))
                  .toStdString();
    }
  }
  return cuts;
}

// The program's skins take the UI font from the shell when they are made.
class UiFontShell final : public SkinShell {
 public:
  QString MainFontName() const override { return GetMainFontName(); }
};

// The table and UI font of a system language with no stored choice, as at
// a first start.
inline void StartFirstLanguage(int systemLanguageId) {
  ResetLanguageState();
  StartLanguage(systemLanguageId);
  ChooseUiFont(false);
}

// Portuguese and English as system languages: the offered tables.
inline constexpr int OfferedSystemLanguages[] = {0x0816, 0x0409};

// One window of a caption check: opens it in the current language, adds the
// cut captions of its skins (CutCaptions) to cuts and closes it again.
struct CaptionWindow {
  const char* name;
  std::function<void(std::string& cuts)> check;
};

// How each language is put in place: as at a first start with it as the
// system language (the state is reset afterwards), or by switching the
// running program to it from its language menu, Portuguese first so that
// the way back to English is checked as well.
enum class LanguageChange { FirstStart, Switch };

// Every offered language, every window of the table: no caption is cut.
inline void ExpectNoCutCaptionInAnyOfferedLanguage(LanguageChange change, const std::vector<CaptionWindow>& windows) {
  std::vector<int> languages;
  if (change == LanguageChange::FirstStart) {
    languages.assign(std::begin(OfferedSystemLanguages), std::end(OfferedSystemLanguages));
  } else {
    const std::vector<OfferedLanguage> offered = GetOfferedLanguages();
    ASSERT_GE(offered.size(), 2u);
    for (auto it = offered.rbegin(); it != offered.rend(); ++it) languages.push_back(it->languageId);
  }
  for (const int language : languages) {
    if (change == LanguageChange::FirstStart)
      StartFirstLanguage(language);
    else
      ASSERT_TRUE(SwitchLanguage(language));
    SCOPED_TRACE(GetText(TextId::MenuCaption).toStdString());
    for (const CaptionWindow& window : windows) {
      SCOPED_TRACE(window.name);
      std::string cuts;
      window.check(cuts);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(cuts, "") << "in " << GetText(TextId::MenuCaption).toStdString() << " with font "
                          << GetMainFontName().toStdString();
    }
  }
  if (change == LanguageChange::FirstStart) ResetLanguageState();
}

}  // namespace q905::test
