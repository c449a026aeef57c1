/*
 * Looks captions up before and after start-up: without a current table the answers are neutral,
 * afterwards they come from the chosen table.
 */
#include "text/Texts.h"

#include "TextTestSupport.h"
#include "text/TextState.h"

namespace q905 {
namespace {

using test::LanguageFixture;

class TextsTest : public LanguageFixture {};

TEST_F(TextsTest, WithoutATableEverythingIsNeutral) {
  EXPECT_EQ(GetTextState().current, nullptr);
  EXPECT_EQ(GetText(TextId::Configuration), QString());
  EXPECT_EQ(GetText(-1), QString());
  EXPECT_EQ(GetFontCharset(), DEFAULT_CHARSET);
}

TEST_F(TextsTest, LookupGivesPlaceholdersOutsideTheTable) {
  StartLanguage(test::SYSTEM_ENGLISH);
  // 293 is the last entry; beyond it the index is shown in brackets.
  const std::pair<int, const char*> cases[] = {
      {0, "英文"},      {5, "Configuration"}, {293, "Custom keys"}, {294, "[294]"},
      {1000, "[1000]"}, {-1, "[???]"},        {-5, "[???]"},
  };
  for (const auto& [index, text] : cases) EXPECT_EQ(GetText(index), QString::fromUtf8(text)) << index;
}

}  // namespace
}  // namespace q905
