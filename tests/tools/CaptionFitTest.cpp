// Captions the windows draw at fixed sizes fit their items in English and
// Portuguese. Widths are measured with the installed sans font scaled to
// Arial's narrower metrics, the font the tables name; aligned captions keep
// the engine's 4-pixel indent.

#include "skin/SkinFile.h"
#include "skin/SkinText.h"
#include "text/TextTables.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// Arial runs about a tenth narrower than the DejaVu Sans that stands in for it here.
constexpr double ArialToFallback = 0.90;

struct Caption {
  const char* skin;
  const char* item;
  int text;           // text table index
  const char* after;  // appended text (numbers, units)
  int points;
  bool bold;
  int alignment;  // 0 centred, otherwise indented by 4
};

const Caption Captions[] = {
    {"skin_main.ini", "Language", 1, "", 10, true, 0},
    {"skin_main.ini", "Page1", 87, "", 14, true, 0},
    {"skin_main.ini", "Page2", 88, "", 14, true, 0},
    {"skin_main.ini", "Page3", 89, "", 14, true, 0},
    {"skin_main.ini", "Profile Select", 86, "5", 14, true, 0},
    {"skin_main.ini", "Mode Select", 285, "4", 14, true, 0},
    {"skin_main.ini", "Profile Management", 198, "", 14, true, 0},
    {"skin_main.ini", "Light Sync", 182, "", 14, true, 0},
    {"skin_main.ini", "Not Support Caption", 265, "", 14, true, 0},
    {"skin_main.ini", "Page Caption", 88, "", 10, true, -1},
    {"skin_main.ini", "Ok", 80, "", 12, true, 0},
    {"skin_main.ini", "Apply", 83, "", 12, true, 0},
    {"skin_main.ini", "Cancel", 82, "", 12, true, 0},
    {"skin_main.ini", "Reset", 84, "", 12, true, 0},
    {"skin_main.ini", "Import", 166, "", 12, true, 0},
    {"skin_main.ini", "Export", 167, "", 12, true, 0},
    {"skin_main.ini", "RESET DEFAULT", 90, "", 12, true, 0},
    {"skin_main.ini", "Update Button", 209, "", 12, true, 0},
    {"skin_message.ini", "Ok", 80, "", 10, true, 0},
    {"skin_message.ini", "Cancel", 82, "", 10, true, 0},
    {"skin_message.ini", "Caption Title", 136, "", 16, true, 0},
    {"skin_message_hint.ini", "Ok", 80, "", 10, true, 0},
    {"Q905/skin_performance.ini", "Repeat Delay Caption", 95, "...1.00 Sec.", 12, false, 0},
    {"Q905/skin_performance.ini", "Repeat Speed Caption", 100, "...30.00 T/S.", 12, false, 0},
    {"Q905/skin_performance.ini", "Slow Caption", 98, "", 10, false, 0},
    {"Q905/skin_performance.ini", "Fast Caption", 99, "", 10, false, 0},
    {"Q905/skin_performance.ini", "Repeat Speed Slow Caption", 98, "", 10, false, 0},
    {"Q905/skin_performance.ini", "Repeat Speed Fast Caption", 99, "", 10, false, 0},
    {"Q905/skin_performance.ini", "Test Repeat Caption", 85, "", 10, false, 0},
    {"Q905/skin_backlight.ini", "Backlight Effect Caption", 110, "", 12, false, 0},
    {"skin_profile_manager.ini", "Profile1_1", 86, "1", 12, false, 0},
    {"skin_lanuch_program.ini", "Caption Title", 76, "", 16, true, 0},
    {"skin_lanuch_program.ini", "Hint Caption", 169, "", 12, false, 0},
    {"skin_send_string.ini", "Caption Title", 101, "", 16, true, 0},
    {"skin_send_string.ini", "Hint Caption", 170, "", 12, false, 0},
    {"skin_select_macro.ini", "Caption Edit Times", 163, "", 10, false, 0},
    {"skin_select_macro.ini", "Caption BUTTON_LoopTimes_Until_Press", 164, "", 10, false, 0},
    {"skin_select_macro.ini", "Caption BUTTON_LoopTimes_Until_Release", 165, "", 10, false, 0},
};

TEST(CaptionFit, FixedSizeCaptionsFitInEnglishAndPortuguese) {
  const QString skins = QStringLiteral(Q905_SKINS_BUILD_DIR) + "/";
  for (int language : {LANGUAGE_ENGLISH, LANGUAGE_PORTUGUESE}) {
    const TextTable* table = FindTextTable(language);
    ASSERT_NE(table, nullptr);
    for (const Caption& c : Captions) {
      const auto def = LoadSkinDefinition(skins, c.skin);
      ASSERT_TRUE(def) << c.skin;
      const SkinItem* item = nullptr;
      for (const auto& i : def->items)
        if (i->Name == c.item) item = i.get();
      ASSERT_NE(item, nullptr) << c.item;
      // The engine's own font, so the size does not depend on the screen's resolution.
      const QFont font = MakeSkinFont(QStringLiteral("Arial"), SkinFont{c.points, uint8_t(c.bold ? StyleBold : 0), 0});
      const QString text = table->Entry(c.text) + QString::fromLatin1(c.after);
      const double width = QFontMetricsF(font).horizontalAdvance(text) * ArialToFallback;
      // The engine has already narrowed a slanted item's caption rectangle.
      const int room = item->CaptionRect.Width() - (c.alignment == 0 ? 0 : 4);
      EXPECT_LE(width, room) << c.skin << " \"" << c.item << "\": \"" << text.toStdString() << "\" needs " << int(width)
                             << " of " << room;
    }
  }
}

}  // namespace
}  // namespace q905
