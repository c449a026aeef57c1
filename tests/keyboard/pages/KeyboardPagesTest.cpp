// The keyboard's pages against the emulated keyboard: building, switching,
// the assignment menu, live lighting changes, key marks and the LED view.

#include "keyboard/pages/PagesFixture.h"

#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyMap.h"
#include "keyboard/LightingTables.h"
#include "controls/ColorPanel.h"
#include "macro/DescribeAssignment.h"
#include "text/Texts.h"
#include "skin/SkinItems.h"

#include <QTest>

namespace q905::test {
namespace {

namespace lighting_items = skin_items::q905_backlight;
namespace assignment_items = skin_items::q905_assignment;
namespace performance_items = skin_items::q905_performance;
namespace view_items = skin_items::q905_keyboard;

// The name of a key's item in the view skin is its entry in the key name table. The index is not
// checked, so it must lie between 0 and KeyNameCount - 1.
QString KeyItem(int keyName) { return QString::fromLatin1(KeyNameTable()[size_t(keyName)].data()); }

// The first key that takes part in assignment and is no macro key.
int PlainAssignableKey(const KeyMapState& map) {
  // The position is tested for presence and not for its value, so a key at position 0 counts as
  // well.
  for (int k = 0; k < KeyNameCount; ++k)
    if (map.AssignablePosition(k) && map.MacroKeyOf(k) < 0) return k;
  // No such key in the map. Callers must rule this out before they use the result as an index.
  return -1;
}

TEST_F(PagesTest, BuildsThreePagesAndTheViewOnTheLightingPagesKeyboardPlace) {
  Open(AssignmentPage);
  for (int p = 0; p < 3; ++p) EXPECT_NE(Pages().Page(p), nullptr);
  ASSERT_NE(Pages().ViewSkin(), nullptr);
  const SkinItem* pos = PageSkin(LightingPage).FindItem(lighting_items::KeyboardPos);
  ASSERT_NE(pos, nullptr);
  EXPECT_FALSE(pos->Visible);
  // The hidden item on the lighting page only reserves the place. Its rectangle is relative to the
  // page, so the page's own offset in the host has to be added to get the view's position.
  const IntPoint at = ViewSkin().Host().SurfacePosition();
  EXPECT_EQ(at.x, pos->MainPart.rect.left + host.PageLeft());
  EXPECT_EQ(at.y, pos->MainPart.rect.top + host.PageTop());
  for (QLatin1StringView led :
       {view_items::StateLedNumLock, view_items::StateLedBtl, view_items::KeyG6, view_items::KeyNextTrack}) {
    const SkinItem* item = ViewSkin().FindItem(QString::fromLatin1(led));
    ASSERT_NE(item, nullptr) << led.data();
    EXPECT_EQ(item->Kind, KindColour) << led.data();
    EXPECT_FALSE(item->Visible) << led.data();
  }
  EXPECT_EQ(ViewSkin().FindItem(view_items::KeyEnter)->LinkName, view_items::KeyEnterExt);
}

TEST_F(PagesTest, AMissingPageSkinBuildsNothing) {
  // The configuration folder holds no page skins, so the build fails. It must leave nothing half
  // built behind: no page set and no single skin.
  EXPECT_FALSE(device->BuildPages(config.Path(), host));
  EXPECT_EQ(device->Pages(), nullptr);
  for (const auto& page : device->PageSkins) EXPECT_EQ(page, nullptr);
}

TEST_F(PagesTest, SwitchingFromAssignmentToPerformanceDisablesAndUnmarksTheKeys) {
  Open(AssignmentPage);
  const int g1 = device->KeyMap().KeyNameOfMacroKey(0);
  ASSERT_GE(g1, 0);
  EXPECT_TRUE(ViewSkin().FindItem(KeyItem(g1))->Enabled);
  // The mark is set by hand so that the loop below has one to find removed. The key was also
  // enabled just before, so both states are seen to go off.
  Pages().ViewSkin()->SetKeyMarked(g1, true);
  device->ShowPage(PerformancePage);
  for (int k = 0; k < KeyNameCount; ++k) {
    const SkinItem* key = ViewSkin().FindItem(KeyItem(k));
    // Names for which the view has no item are passed over.
    if (!key) continue;
    EXPECT_FALSE(key->Enabled) << k;
    EXPECT_FALSE(key->Checked) << k;
  }
}

TEST_F(PagesTest, WithoutAKeyMapNoKeyIsEnabledAndNothingIsPainted) {
  Open(LightingPage);
  // The key map goes away once the pending work has run; the assertion makes sure that the rest of
  // the test really runs without one.
  controller.Unplug(keyboard);
  clock.RunPending();
  ASSERT_FALSE(device->KeyMap().Valid());
  // Taken after the unplugging, so a different colour at the end could only come from the page
  // change or the frame painted below.
  const uint32_t escColour = ViewSkin().FindItem(KeyItem(0))->Colour;
  device->ShowPage(AssignmentPage);
  device->PaintLedFrame(false);
  for (int k = 0; k < KeyNameCount; ++k)
    if (const SkinItem* key = ViewSkin().FindItem(KeyItem(k))) {
      EXPECT_FALSE(key->Enabled) << k;
    }
  EXPECT_EQ(ViewSkin().FindItem(KeyItem(0))->Colour, escColour);
  // Without a map the key has no position to assign anything to, so the click must not reach the
  // menu.
  Click(ViewSkin(), KeyItem(0));
  EXPECT_TRUE(services.assignmentOpens.empty());
}

// A key that takes a click on the assignment page shows it while the pointer
// rests on it, through the LED frames that repaint it.
TEST_F(PagesTest, AnAssignableKeyShowsItsHoverLookOnTheAssignmentPage) {
  Open(LightingPage);
  device->ShowPage(AssignmentPage);
  clock.Advance(1000);  // the LED and refresh timers run
  const int plain = PlainAssignableKey(device->KeyMap());
  ASSERT_GE(plain, 0);
  Skin& v = ViewSkin();
  // The view reads its pictures when its surface is first shown, which this
  // window never is.
  ASSERT_TRUE(v.Realized() || v.Realize());
  const SkinItem* key = v.FindItem(KeyItem(plain));
  ASSERT_NE(key, nullptr);
  const IntRect r = key->ItemRect;
  const int mid = (r.top + r.bottom) / 2;
  device->PaintLedFrame(false);
  // The pixel lies on the key's left edge at half height, while the pointer later goes to the
  // middle of the key. The same pixel is read again after the next frame.
  const uint32_t away = v.Composition.Pixel(r.left, mid);
  v.HandleMouse(r.left + r.Width() / 2, mid, false, true);
  // Painting once more after the pointer has arrived shows that the LED frame keeps the hover look
  // and does not cover it.
  device->PaintLedFrame(false);
  EXPECT_TRUE(key->MainPart.hot);
  EXPECT_NE(v.Composition.Pixel(r.left, mid), away);
}

TEST_F(PagesTest, AKeyClickOnTheAssignmentPageOpensTheMenuAtTheKey) {
  Open(AssignmentPage);
  // Macro keys are counted from 0, so 1 is the second one.
  const int g2 = device->KeyMap().KeyNameOfMacroKey(1);
  Click(ViewSkin(), KeyItem(g2));
  ASSERT_EQ(services.assignmentOpens.size(), 1u);
  EXPECT_EQ(services.assignmentOpens[0].skin, &ViewSkin());
  EXPECT_EQ(services.assignmentOpens[0].item, KeyItem(g2));
  EXPECT_FALSE(services.customKeysMenu[0]);  // a macro key gets the assignment menu

  const int plain = PlainAssignableKey(device->KeyMap());
  ASSERT_GE(plain, 0);
  Click(ViewSkin(), KeyItem(plain));
  ASSERT_EQ(services.assignmentOpens.size(), 2u);
  EXPECT_TRUE(services.customKeysMenu[1]);  // other keys get the custom-keys menu
  // Once the menu is done, no key stays remembered as its target.
  EXPECT_EQ(Pages().MenuKey(), -1);
}

TEST_F(PagesTest, VolumeUpForG1IsWrittenAsG1sBlockAlone) {
  Open(AssignmentPage);
  const KeyboardImage before = Current().Image();
  // Keyboard and profile must agree at the start, or the agreement checked after the apply would
  // say little about this one change.
  ASSERT_TRUE(KeyboardHoldsImage(before));
  const ActionImage volume = *AssignmentTemplate("VolInc");
  // The fixture's services answer the next menu with this choice, so the click on the button
  // assigns it without a real menu.
  services.nextChoice = AssignmentChoice{"VolInc", volume};

  Click(PageSkin(AssignmentPage), assignment_items::MacroButton1);
  ASSERT_EQ(services.assignmentOpens.size(), 1u);
  EXPECT_EQ(services.assignmentOpens[0].item, assignment_items::MacroButton1);
  EXPECT_EQ(PageSkin(AssignmentPage).FindItem(assignment_items::MacroButton1)->Caption, GetText(TextId::VolumeUp));
  // The page's button and the key in the view stand for the same macro key, so a click on the one
  // marks the other.
  EXPECT_TRUE(ViewSkin().FindItem(KeyItem(device->KeyMap().KeyNameOfMacroKey(0)))->Checked);

  device->ApplyChanges(true);
  const KeyboardImage after = Current().Image();
  EXPECT_TRUE(KeyboardHoldsImage(after));
  const int mode = model.GetCurrentMode();
  EXPECT_EQ(after.blocks[mode][0].image, volume);
  // A macro key's function lives in its block. The user key table, which holds the custom usages,
  // must come through byte for byte the same.
  EXPECT_EQ(std::memcmp(&after.userKeys, &before.userKeys, sizeof before.userKeys), 0);
  // Compares the blocks of all modes and macro keys except the one just assigned, ModeCount *
  // MacroKeyCount - 1 in all, so a write to a neighbour or to another mode would show.
  for (int m = 0; m < ModeCount; ++m)
    for (int k = 0; k < MacroKeyCount; ++k)
      if (m != mode || k != 0) {
        EXPECT_EQ(std::memcmp(&after.blocks[m][k], &before.blocks[m][k], sizeof before.blocks[m][k]), 0) << m << k;
      }
}

TEST_F(PagesTest, MenuChoicesForKeys) {
  Open(AssignmentPage);
  const KeyMapState& map = device->KeyMap();
  const int g3 = map.KeyNameOfMacroKey(2);
  // The two stores are indexed differently: custom usages go by the key's position, key records by
  // the macro key's number, here 2.
  const int position = *map.AssignablePosition(g3);

  // A custom key for a macro key resets its action to "Preset key".
  Pages().ApplyMenuChoice({"", UsageTemplate(0x0004)}, g3);
  EXPECT_EQ(model.UserKeyUsage(position), 0x0004);
  // In spite of its name, this template is what a macro key's record holds in the "Preset key"
  // state.
  EXPECT_EQ(model.GetKeyRecord(2)->image, *AssignmentTemplate("KeyDisabled"));

  // A refused dialog entry changes nothing; a plain entry clears the custom key.
  Pages().ApplyMenuChoice({"AssignLaunch", *AssignmentTemplate("AssignLaunch")}, g3);
  EXPECT_EQ(model.UserKeyUsage(position), 0x0004);
  Pages().ApplyMenuChoice({"VolDec", *AssignmentTemplate("VolDec")}, g3);
  // For a macro key a custom usage and a function exclude each other: setting either one takes the
  // other away.
  EXPECT_EQ(model.UserKeyUsage(position), 0);
  EXPECT_EQ(model.GetKeyRecord(2)->image, *AssignmentTemplate("VolDec"));
}

TEST_F(PagesTest, ACustomKeyIsNamedWithThePrefixAndMarked) {
  Open(AssignmentPage);
  const int plain = PlainAssignableKey(device->KeyMap());
  ASSERT_GE(plain, 0);
  Pages().ApplyMenuChoice({"", UsageTemplate(0x0004)}, plain);
  const SkinItem* key = ViewSkin().FindItem(KeyItem(plain));
  EXPECT_TRUE(key->Checked);
  EXPECT_TRUE(key->HintText.startsWith(GetText(TextId::CustomKeys) + QStringLiteral(": ")))
      << key->HintText.toStdString();
  // The 2 is for the colon and the blank, so at least one character of a key name must follow.
  // With a prefix of 11 characters, a hint of 13 would fail and one of 14 would pass.
  EXPECT_GT(key->HintText.size(), GetText(TextId::CustomKeys).size() + 2);
}

// "Preset key" of the custom keys menu takes a custom usage off again: an
// ordinary key and a macro key both get their own function back.
TEST_F(PagesTest, PresetKeyRemovesACustomUsage) {
  Open(AssignmentPage);
  const KeyMapState& map = device->KeyMap();
  const UsageGroup& presetGroup = UsageGroups().back();
  // The test takes the last group to be the one with "Preset key". This assertion stops it if a
  // group with several entries ever comes to stand there.
  ASSERT_TRUE(presetGroup.IsSingleEntry());
  const ActionImage preset = UsageTemplate(presetGroup.entries.front().usage);
  for (const int key : {PlainAssignableKey(map), map.KeyNameOfMacroKey(1)}) {
    ASSERT_GE(key, 0);
    const int position = *map.AssignablePosition(key);
    Pages().ApplyMenuChoice({"", UsageTemplate(0x0004)}, key);
    // Asserted in each round, because finding the usage gone afterwards means nothing unless it
    // was there before.
    ASSERT_EQ(model.UserKeyUsage(position), 0x0004);
    ASSERT_TRUE(ViewSkin().FindItem(KeyItem(key))->Checked);
    Pages().ApplyMenuChoice({"", preset}, key);
    EXPECT_EQ(model.UserKeyUsage(position), 0) << key;
    EXPECT_FALSE(ViewSkin().FindItem(KeyItem(key))->Checked) << key;
  }
  // Of the two keys only the macro key has a record, and that must not be left with another
  // function.
  EXPECT_EQ(model.GetKeyRecord(1)->image, *AssignmentTemplate("KeyDisabled"));
}

TEST_F(PagesTest, GameModeOptionsAreLiveAndDisWinChangesNothing) {
  Open(AssignmentPage);
  Skin& s = PageSkin(AssignmentPage);
  const size_t commands = keyboard.Commands().size();
  Click(s, assignment_items::GModeOn);
  EXPECT_EQ(Current().header.settings[header_byte::GameMode], 1);
  Click(s, assignment_items::GModeOptionDisAltF4);
  // The options share one byte, so the bit with the value 4 is masked out and the others are left
  // open.
  EXPECT_EQ(Current().header.settings[header_byte::GameOptions] & 4, 4);
  EXPECT_EQ(keyboard.State().memory[header_byte::GameOptions] & 4, 4);  // sent at once
  EXPECT_GT(keyboard.Commands().size(), commands);
  // Read just before the next click, so the comparison covers the whole byte and not only the bit
  // set above.
  const uint8_t options = Current().header.settings[header_byte::GameOptions];
  Click(s, assignment_items::GModeOptionDisWin);
  EXPECT_EQ(Current().header.settings[header_byte::GameOptions], options);
  EXPECT_TRUE(s.FindItem(assignment_items::GModeOptionDisWin)->Checked);
}

TEST_F(PagesTest, NewTextsReachEveryPage) {
  Open(AssignmentPage);
  const QString english = PageSkin(LightingPage).FindItem(lighting_items::BrightnessCaption)->Caption;
  const auto offered = GetOfferedLanguages();
  // The second language offered is used below, so there must be at least two.
  ASSERT_GE(offered.size(), 2u);
  SwitchLanguage(offered[1].languageId);
  device->RefreshPageTexts();
  // Shows that the switch really brought another text. Without it, the comparison of caption and
  // text would also pass if the language had stayed the same.
  EXPECT_NE(GetText(TextId::Brightness), english);
  EXPECT_EQ(PageSkin(LightingPage).FindItem(lighting_items::BrightnessCaption)->Caption, GetText(TextId::Brightness));
  // This caption contains a number worked out from the profile's delay, so it has to be built
  // again and cannot be a plain text from the table.
  EXPECT_EQ(PageSkin(PerformancePage).FindItem(performance_items::RepeatDelayCaption)->Caption,
            KeyboardPageSet::RepeatDelayCaption(int(Current().repeatDelay.Get())));
  EXPECT_EQ(PageSkin(AssignmentPage).FindItem(assignment_items::GModeOn)->Caption, GetText(TextId::On));
  EXPECT_EQ(Pages().EffectMenu()->actions().value(0)->text(), GetText(LightingEffects[0].captionText));
}

TEST(RepeatCaptions, ComputedInSinglePrecisionWithTheLanguagesDecimalSeparator) {
  // The expected delays grow by 0.25 a step: 3 gives (3 + 1) * 0.25 = 1.00. The speeds lie on a
  // line from 2.50 at 0 to 30.00 at 31: 15 gives 2.50 + 15 * 27.5 / 31, rounded 15.81.
  const struct {
    // Language id the program is started with. It decides the decimal separator: a point for
    // 0x0409, a comma for 0x0816.
    int system;
    bool delay;
    int value;
    const char* ending;
  } cases[] = {
      {0x0409, true, 0, "...0.25 Sec."},  {0x0409, true, 1, "...0.50 Sec."},    {0x0409, true, 3, "...1.00 Sec."},
      {0x0409, false, 0, "...2.50 T/S."}, {0x0409, false, 15, "...15.81 T/S."}, {0x0409, false, 31, "...30.00 T/S."},
      {0x0816, true, 3, "...1,00 Sec."},  {0x0816, false, 15, "...15,81 T/S."},
  };
  for (const auto& c : cases) {
    StartLanguage(c.system);
    const QString text =
        c.delay ? KeyboardPageSet::RepeatDelayCaption(c.value) : KeyboardPageSet::RepeatSpeedCaption(c.value);
    // The words before the number depend on the language and are looked up, 95 for the delay and
    // 100 for the speed; the table gives only the dots, the number and the unit.
    EXPECT_EQ(text, ProgramText(c.delay ? 95 : 100) + QString::fromLatin1(c.ending)) << c.value;
  }
  // This test has no fixture to clean up after it, so it puts the language back itself; otherwise
  // the last case's language would stay on for the tests that follow.
  ResetLanguageState();
}

TEST_F(PagesTest, MovingARepeatSliderChangesTheProfileAndTheSessionOnly) {
  Open(PerformancePage);
  Skin& s = PageSkin(PerformancePage);
  SkinItem* slider = s.FindItem(performance_items::RepeatSpeed);
  ASSERT_NE(slider, nullptr);
  const size_t commands = keyboard.Commands().size();
  const IntRect r = slider->MainPart.rect;
  // Press and release at the same point, just inside the slider's left end.
  s.HandleMouse(r.left + 1, (r.top + r.bottom) / 2, true, true);
  s.HandleMouse(r.left + 1, (r.top + r.bottom) / 2, false, true);
  // Compared with the slider's own position, so this test does not settle which end is the fast
  // one.
  EXPECT_EQ(Current().repeatSpeed.Get(), slider->SliderPosition);
  EXPECT_EQ(repeat.speed, slider->SliderPosition);
  EXPECT_EQ(s.FindItem(performance_items::RepeatSpeedCaption)->Caption,
            KeyboardPageSet::RepeatSpeedCaption(slider->SliderPosition));
  // The repeat is a setting of the system and not of the keyboard, so no command may go out to the
  // device.
  EXPECT_EQ(keyboard.Commands().size(), commands);
}

TEST_F(PagesTest, WithoutAKeyboardASliderChangesTheProfileButNotTheSystem) {
  // The pages are built here directly and not through Open, because the test needs them with no
  // keyboard plugged in.
  ASSERT_TRUE(device->BuildPages(QStringLiteral(Q905_SKINS_BUILD_DIR "/"), host));
  device->ShowPage(PerformancePage);
  Skin& s = PageSkin(PerformancePage);
  SkinItem* slider = s.FindItem(performance_items::RepeatDelay);
  const int before = repeat.delay;
  const IntRect r = slider->MainPart.rect;
  s.HandleMouse(r.left + 1, (r.top + r.bottom) / 2, true, true);
  s.HandleMouse(r.left + 1, (r.top + r.bottom) / 2, false, true);
  // The left end of the delay slider is position 3, the longest delay: (3 + 1) * 0.25 = 1.00
  // seconds.
  EXPECT_EQ(slider->SliderPosition, 3);
  EXPECT_EQ(Current().repeatDelay.Get(), 3);
  EXPECT_EQ(repeat.delay, before);
}

// Each slider's end beside "fast" gives the fast setting: the shortest delay
// and the most repeats a second; the end beside "slow" the slow one.
TEST_F(PagesTest, EachRepeatSliderIsFastAtItsFastLabel) {
  Open(PerformancePage);
  Skin& s = PageSkin(PerformancePage);
  const struct {
    QLatin1StringView slider;
    QLatin1StringView fastLabel;
    QLatin1StringView caption;
    const char* fastValue;
    const char* slowValue;
  } cases[] = {
      {performance_items::RepeatDelay, performance_items::FastCaption, performance_items::RepeatDelayCaption,
       "...0.25 Sec.", "...1.00 Sec."},
      {performance_items::RepeatSpeed, performance_items::RepeatSpeedFastCaption, performance_items::RepeatSpeedCaption,
       "...30.00 T/S.", "...2.50 T/S."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider.data());
    const SkinItem* slider = s.FindItem(c.slider);
    const SkinItem* fast = s.FindItem(c.fastLabel);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(fast, nullptr);
    const IntRect r = slider->MainPart.rect;
    // Which end is fast is read from the skin: a label that starts to the right of the slider's
    // left edge belongs to the right end. For a slider from 100 to 200 with its label at 210,
    // fastX is 198 and slowX is 101.
    const bool fastOnTheRight = fast->ItemRect.left > r.left;
    const int fastX = fastOnTheRight ? r.right - 2 : r.left + 1;
    const int slowX = fastOnTheRight ? r.left + 1 : r.right - 2;
    // The fast end comes first, so the click at the slow end has to bring the caption all the way
    // back.
    for (const auto& [x, value] : {std::pair{fastX, c.fastValue}, std::pair{slowX, c.slowValue}}) {
      s.HandleMouse(x, (r.top + r.bottom) / 2, false, true);  // the pointer arrives
      s.HandleMouse(x, (r.top + r.bottom) / 2, true, true);
      s.HandleMouse(x, (r.top + r.bottom) / 2, false, true);
      // Only the ending is compared, as the words before it depend on the language.
      EXPECT_TRUE(s.FindItem(c.caption)->Caption.endsWith(QLatin1String(value)))
          << s.FindItem(c.caption)->Caption.toStdString();
    }
  }
}

TEST_F(PagesTest, ABasicColourClickIsALiveChangeAndWrittenOnApply) {
  Open(LightingPage);
  // Each mode has its own effect byte, counted from Effect0. The effect is set first because one
  // without a colour would leave the swatch disabled.
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;  // an effect with a colour
  Click(PageSkin(LightingPage), lighting_items::BasicColor3);
  // The swatches are numbered from 1 and the stored colours from 0, so the third swatch stores 2.
  EXPECT_EQ(Current().header.settings[header_byte::BasicColor], 2);
  // The keyboard has the colour before anything is applied; that is what makes it a live change.
  EXPECT_EQ(keyboard.State().memory[header_byte::BasicColor], 2);
  EXPECT_TRUE(PageSkin(LightingPage).FindItem(lighting_items::BasicColor3)->Checked);
  device->ApplyChanges(true);
  EXPECT_TRUE(KeyboardHoldsImage(Current().Image()));
}

// The service's live changes (an SDK client's, say) show at once, each one,
// without the selection's refill of every page.
TEST_F(PagesTest, ALiveChangeOfTheServiceShowsOnTheLightingPage) {
  Open(LightingPage);
  Skin& s = PageSkin(LightingPage);
  const QString before = s.FindItem(QStringLiteral("Backlight Effect"))->Caption;
  // Two different colours in a row show that a second change is displayed as well. Item names
  // count from 1, so colour 4 must check "Basic Color5" and colour 1 "Basic Color2".
  for (const int colour : {4, 1}) {
    // Taken anew in each round, so that the count below is for this one change.
    const size_t ledReads = LedReads();
    ASSERT_TRUE(service.SetLightingLive({.effect = 3, .speed = 2, .colour = colour}).Ok());
    EXPECT_TRUE(s.FindItem(QStringLiteral("Basic Color%1").arg(colour + 1))->Checked) << colour;
    EXPECT_EQ(s.FindItem(QStringLiteral("Color Preview"))->Colour, BasicColors[size_t(colour)].Value());
    EXPECT_EQ(s.FindItem(QStringLiteral("Speed"))->SliderPosition, 2);
    EXPECT_EQ(LedReads() - ledReads, 1u);  // the live change's frame alone
  }
  EXPECT_NE(s.FindItem(QStringLiteral("Backlight Effect"))->Caption, before);
  // The swatch checked in the first round must have lost its mark to the second round's.
  EXPECT_FALSE(s.FindItem(QStringLiteral("Basic Color5"))->Checked);
}

TEST_F(PagesTest, AnEffectWithoutColourDisablesTheSwatchesButAClickStillStoresTheColour) {
  Open(LightingPage);
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 1;  // "Trial of light"
  // The effect byte was changed directly in the profile, so the page has to be told to look at it
  // again.
  Pages().RefreshLighting();
  Skin& s = PageSkin(LightingPage);
  EXPECT_FALSE(s.FindItem(lighting_items::BasicColor3)->Enabled);
  EXPECT_FALSE(s.FindItem(lighting_items::ColorPreviewR)->Enabled);
  // Speed and colour are enabled separately: this effect has a speed and no colour, the one chosen
  // below a colour and no speed.
  EXPECT_TRUE(s.FindItem(lighting_items::Speed)->Enabled);
  services.nextTag = 2;  // "Drip": a colour, no speed
  // User mode is switched on so that the test can see the choice of an effect switch it off, in
  // the profile and on the keyboard.
  Current().header.settings[header_byte::UserMode] = 1;
  Click(s, lighting_items::BacklightEffect);
  ASSERT_EQ(services.menuOpens.size(), 1u);
  EXPECT_EQ(Current().header.settings[header_byte::UserMode], 0);
  EXPECT_EQ(keyboard.State().memory[header_byte::UserMode], 0);
  EXPECT_FALSE(s.FindItem(lighting_items::Speed)->Enabled);
  EXPECT_TRUE(s.FindItem(lighting_items::BasicColor3)->Enabled);
}

TEST_F(PagesTest, CtrlClickMarksKeysInUserModeAndAPlainClickSendsThem) {
  Open(AssignmentPage);
  // Set before the lighting page is shown, since showing the page is what enables the keys for
  // marking.
  Current().header.settings[header_byte::UserMode] = 1;
  device->ShowPage(LightingPage);
  const int a = KeyNameIndex("KEY_A"), s = KeyNameIndex("KEY_S");
  ASSERT_TRUE(ViewSkin().FindItem(KeyItem(a))->Enabled);
  const size_t commands = keyboard.Commands().size();
  services.ctrl = true;
  Click(ViewSkin(), KeyItem(a));
  Click(ViewSkin(), KeyItem(s));
  EXPECT_TRUE(ViewSkin().FindItem(KeyItem(a))->Checked);
  EXPECT_TRUE(ViewSkin().FindItem(KeyItem(s))->Checked);
  // A second click with Ctrl held takes the mark off again.
  Click(ViewSkin(), KeyItem(s));
  EXPECT_FALSE(ViewSkin().FindItem(KeyItem(s))->Checked);
  // Marking stays within the view: none of the three clicks with Ctrl may send anything.
  EXPECT_EQ(keyboard.Commands().size(), commands);

  services.ctrl = false;
  Click(ViewSkin(), KeyItem(s));
  // The plain click ends the marking, so the key marked earlier loses its mark although another
  // key was clicked.
  EXPECT_FALSE(ViewSkin().FindItem(KeyItem(a))->Checked);
  // Only the first command sent since the marking began is checked; what follows it is left open.
  EXPECT_EQ(CommandsSince(commands).front(), 0x21);
}

TEST_F(PagesTest, KeysTakeNoMarksOutsideUserMode) {
  Open(LightingPage);
  Current().header.settings[header_byte::UserMode] = 0;
  Pages().RefreshLighting();
  EXPECT_FALSE(ViewSkin().FindItem(view_items::KeyA)->Enabled);
}

TEST_F(PagesTest, TheLedViewRepaintsAtTheTimersRateUnlessAPopupMenuIsOpen) {
  Open(LightingPage);
  clock.Advance(500);
  const size_t reads = LedReads();
  EXPECT_GT(reads, 0u);
  services.popupOpen = true;
  // As long as the span that did bring reads above, so their absence is due to the open menu and
  // not to too short a wait.
  clock.Advance(500);
  EXPECT_EQ(LedReads(), reads);
  services.popupOpen = false;
  clock.Advance(200);
  EXPECT_GT(LedReads(), reads);

  // Closing the pages must stop the timer, or the keyboard would go on being read for a view
  // nobody sees.
  device->OnPagesClosed(true);
  EXPECT_FALSE(device->LedTimerRunning());
  device->ShowPage(PerformancePage);  // showing a page starts it again
  EXPECT_TRUE(device->LedTimerRunning());
}

TEST_F(PagesTest, TheViewShowsTheFramesColoursAtTheBrightnessOpacity) {
  Open(LightingPage);
  Current().header.settings[header_byte::Brightness] = 0;
  // The new brightness reaches the view with the next frame, so one is painted by hand and not
  // left to the timer.
  device->PaintLedFrame(true);
  const int esc = KeyNameIndex("KEY_ESC");
  EXPECT_EQ(ViewSkin().FindItem(KeyItem(esc))->Opacity, 0);
  Current().header.settings[header_byte::Brightness] = 5;
  device->PaintLedFrame(true);
  const SkinItem* key = ViewSkin().FindItem(KeyItem(esc));
  EXPECT_EQ(key->Opacity, 120);
  const auto colour = device->KeyMap().LedColour(*device->KeyMap().Place(esc));
  // The item's colour has the first channel in its lowest byte: channels 0x10, 0x20 and 0x30 give
  // 0x302010.
  EXPECT_EQ(key->Colour, colour[0] | (colour[1] << 8) | (uint32_t(colour[2]) << 16));
}

// The page with a real panel and bar in its picker set.
class PickerPagesTest : public PagesTest {
 protected:
  // Set in the constructor, so the factory is in place before a test body opens the pages and the
  // picker is made.
  PickerPagesTest() {
    services.makePicker = [](PagePicker& picker, QWidget* owner, std::function<void()> onColour,
                             std::function<void(QLineEdit&)> onEdit) {
      // Created with the owner as parent, so Qt deletes these widgets together with it and nothing
      // is freed here.
      auto* panel = new ColorPanel(owner);
      auto* bar = new ColorBar(owner);
      panel->SetAxes(AxesXZY());
      bar->SetPanel(panel);
      // The panel is also the connection's context object, so the connection ends with the panel.
      QObject::connect(panel, &ColorPanel::ColourChanged, panel, [onColour] { onColour(); });
      picker.panel = panel;
      picker.bar = bar;
      for (auto& edit : picker.edits) {
        edit = new QLineEdit(owner);
        // The pointer is captured by value, as the loop's reference would not outlive the loop.
        // With the edit as context, the handler cannot run after the edit is gone.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [onEdit, e = edit.data()] { onEdit(*e); });
      }
      // This function and the next keep a plain pointer to the panel, so they may be called only
      // while it exists.
      picker.setColour = [panel](uint32_t c) { panel->SetColour(c); };
      picker.colour = [panel] { return panel->Colour(); };
      return true;
    };
  }
  // The cast holds because the factory above puts a ColorPanel there. It needs pages that are
  // already built.
  ColorPanel& Panel() { return *static_cast<ColorPanel*>(Pages().Picker().panel.data()); }
};

TEST_F(PickerPagesTest, DraggingThePanelOrBarChangesNothingInTheProfile) {
  Open(LightingPage);
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;
  Current().header.settings[header_byte::BasicColor] = 2;
  // A child of a hidden window never counts as visible, so the host is shown before the picker's
  // visibility is asserted.
  host.show();
  Pages().RefreshLighting();
  ASSERT_TRUE(Pages().Picker().panel->isVisible());
  ASSERT_EQ(Panel().Colour(), BasicColors[2].Value());
  const size_t commands = keyboard.Commands().size();
  // Fixed sizes give the mouse positions below a known meaning: (50, 50) is the middle of the
  // panel and (5, 90) lies near the bar's lower end.
  Pages().Picker().panel->resize(100, 100);
  Pages().Picker().bar->resize(20, 100);
  QTest::mousePress(Pages().Picker().panel, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(Pages().Picker().panel, QPoint(60, 70));
  QTest::mouseRelease(Pages().Picker().panel, Qt::LeftButton, {}, QPoint(60, 70));
  QTest::mouseClick(Pages().Picker().bar, Qt::LeftButton, {}, QPoint(5, 90));
  EXPECT_EQ(Panel().Colour(), BasicColors[2].Value());  // back to the basic colour
  EXPECT_EQ(Current().header.settings[header_byte::BasicColor], 2);
  // No live change may go out either, neither during the drag nor after the release.
  EXPECT_EQ(keyboard.Commands().size(), commands);
}

TEST_F(PickerPagesTest, TypingInAnEditMovesItsSliderOnly) {
  Open(LightingPage);
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;
  host.show();
  Pages().RefreshLighting();
  // A widget gets the keyboard focus only in an active window.
  host.activateWindow();
  (void)QTest::qWaitForWindowActive(&host);
  QLineEdit* green = Pages().Picker().edits[1];
  green->setFocus();
  // Some platforms refuse to activate the window. The edit then has no focus, and a failure would
  // say nothing about the picker.
  if (!green->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
  const KeyboardImage before = Current().Image();
  // Setting the text emits textChanged just as typing does, so the handler connected by the
  // factory runs.
  green->setText(QStringLiteral("77"));
  EXPECT_EQ(PageSkin(LightingPage).FindItem(lighting_items::ColorPreviewG)->SliderPosition, 77);
  // A text that is no number moves the slider to 0 and does not leave it at 77.
  green->setText(QStringLiteral("x"));
  EXPECT_EQ(PageSkin(LightingPage).FindItem(lighting_items::ColorPreviewG)->SliderPosition, 0);
  const KeyboardImage after = Current().Image();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(PickerPagesTest, AnEffectWithoutColourHidesThePicker) {
  Open(LightingPage);
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;
  host.show();
  Pages().RefreshLighting();
  // Asks whether the panel would be visible if the host were, so the answer does not depend on the
  // window being on the screen.
  ASSERT_TRUE(Pages().Picker().panel->isVisibleTo(&host));
  Current().header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 1;
  Pages().RefreshLighting();
  EXPECT_FALSE(Pages().Picker().panel->isVisibleTo(&host));
  // The edits belong to the picker and must go with the panel, or they would stay behind on the
  // page.
  EXPECT_FALSE(Pages().Picker().edits[0]->isVisibleTo(&host));
}

}  // namespace
}  // namespace q905::test
