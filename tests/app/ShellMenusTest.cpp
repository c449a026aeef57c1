// The shell's menus: the assignment and custom-keys menus built from their
// tables, adapted to a device, tagged and re-captioned; one handler for
// every leaf; and opening a menu at a skin item.

#include "app/AssignmentMenus.h"
#include "app/ShellMenus.h"

#include "device/Q905Device.h"
#include "skin/SkinFixture.h"
#include "skin/widget/WidgetSkin.h"
#include "support/ConfigFolder.h"
#include "text/Language.h"
#include "text/Texts.h"
#include "skin/SkinItems.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace q905 {
namespace {

namespace assignment_items = skin_items::q905_assignment;

// Every leaf (separators left out) below the menu, in menu order.
void CollectLeaves(QMenu& menu, std::vector<QAction*>& leaves) {
  // Depth first: an action that opens a submenu is not a leaf itself, and the submenu's leaves
  // take its place in the order. Visibility is not looked at, so hidden entries are collected too.
  for (QAction* a : menu.actions()) {
    if (QMenu* sub = QMenu::menuInAction(a))
      CollectLeaves(*sub, leaves);
    else if (!a->isSeparator())
      leaves.push_back(a);
  }
}

std::vector<QAction*> Leaves(QMenu& menu) {
  std::vector<QAction*> leaves;
  CollectLeaves(menu, leaves);
  return leaves;
}

// A hidden submenu is still entered, so its name and the names of hidden entries inside it are
// both noted. An entry that is only out of reach because its parent is hidden is not listed. A
// hidden action without a name would add an empty string and fail the comparisons against the
// expected names.
void CollectHidden(QMenu& menu, std::set<std::string>& hidden) {
  for (QAction* a : menu.actions()) {
    if (!a->isVisible()) hidden.insert(a->objectName().toStdString());
    if (QMenu* sub = QMenu::menuInAction(a)) CollectHidden(*sub, hidden);
  }
}

std::set<std::string> Hidden(QMenu& menu) {
  std::set<std::string> hidden;
  CollectHidden(menu, hidden);
  return hidden;
}

// Null both when no entry has the name and when the entry exists but opens no submenu.
QMenu* Submenu(QMenu& menu, const char* name) {
  QAction* a = FindMenuAction(menu, name);
  return a ? QMenu::menuInAction(a) : nullptr;
}

// A model with mouse functions, without user key usages and preset captions.
DeviceModelInfo PointingInfo() {
  // Starting from the keyboard's own description keeps everything but these three flags equal, so
  // a difference in the adapted menu comes from them.
  DeviceModelInfo info = Q905ModelInfo();
  info.mouseFunctions = true;
  info.userKeyUsage = false;
  info.presetKeyCaption = false;
  return info;
}

class PointingDevice : public Q905Device {
 public:
  PointingDevice() : Q905Device(KeyboardUsbIds{}, PointingInfo()) {}
};

// Same model as a plain Q905Device; only the answer to UsesUserKeyMenu differs, and that alone
// must switch the menu that MenuFor hands out.
class CustomKeysDevice : public Q905Device {
 public:
  CustomKeysDevice() : Q905Device(KeyboardUsbIds{}) {}
  bool UsesUserKeyMenu() override { return true; }
};

// Captions come from the language tables, so a language has to be started before a menu is built.
// The reset afterwards keeps a test that switches language from affecting the next one.
class ShellMenusTest : public ::testing::Test {
 protected:
  void SetUp() override { StartLanguage(0x0409); }
  void TearDown() override { ResetLanguageState(); }

  test::ConfigFolder config;
};

// Hidden as soon as the menu is built, before it is adapted to a device. The adaptation to a plain
// keyboard must leave these hidden and add PointingEntries and Shift to them.
const std::set<std::string> DefinitionHidden = {"Macro",  "Profile", "ReportRate", "Execute",
                                                "Repeat", "Print",   "ScrollUp"};
// Entries that depend on mouseFunctions: shown for PointingDevice, hidden for the plain keyboard.
// None of them is in DefinitionHidden, so the two lists can be merged for the keyboard's expected
// set.
const std::vector<std::string> PointingEntries = {"MouseBtnLeft",     "MouseBtnRight",  "MouseBtnMid",
                                                  "MouseBtnLDBClick", "MouseBtnRepeat", "MouseBtn4B",
                                                  "MouseBtn5F",       "FireButton",     "Dpi"};

TEST_F(ShellMenusTest, AssignmentMenuHasTheShapeOfItsDefinition) {
  QMenu menu;
  BuildAssignmentMenu(menu);
  ASSERT_EQ(menu.actions().size(), qsizetype(AssignmentMenu().size()));
  QStringList groups;
  for (QAction* a : menu.actions())
    if (QMenu::menuInAction(a)) groups << a->objectName();
  // Groups are gathered whether visible or not, which is why Macro, Profile and ReportRate appear
  // here and in DefinitionHidden as well.
  EXPECT_EQ(groups,
            (QStringList{"Macro", "MultiMedia", "Profile", "Dpi", "ReportRate", "Window", "Editor", "UserKeyUsage"}));
  EXPECT_EQ(Hidden(menu), DefinitionHidden);
  EXPECT_EQ(menu.actions().last()->objectName(), "KeyDisabled");
  EXPECT_EQ(FindMenuAction(menu, "VolInc")->text(), GetText(TextId::VolumeUp));
  EXPECT_EQ(FindMenuAction(menu, "KeyDisabled")->text(), GetText(TextId::ButtonOff));

  // The custom-keys submenu: six groups, then "Preset key", which is an
  // entry of its own that returns the key to its own function.
  QMenu* custom = Submenu(menu, "UserKeyUsage");
  ASSERT_TRUE(custom);
  ASSERT_EQ(custom->actions().size(), 7);
  // The captions have consecutive text numbers: i = 0 checks 286 and i = 6 checks 292, the preset
  // entry.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(custom->actions()[i]->text(), GetText(286 + i));
  QAction* preset = custom->actions()[6];
  EXPECT_FALSE(QMenu::menuInAction(preset));
  // The preset entry has a real template, with kind 0xFF and usage 0. That sets it apart from a
  // tag that leads nowhere, for which TemplateOfTag returns an empty optional.
  const std::optional<ActionImage> presetImage = TemplateOfTag(preset->data().toInt());
  ASSERT_TRUE(presetImage);
  EXPECT_EQ(presetImage->kind, 0xFF);
  EXPECT_EQ(GetAssignmentUsage(&*presetImage), 0);
  QMenu* symbols = QMenu::menuInAction(custom->actions()[5]);
  EXPECT_EQ(symbols->actions().last()->text(), QStringLiteral("Non-US \\ and |"));
  EXPECT_TRUE(symbols->actions()[symbols->actions().size() - 3]->isSeparator());

  // Built twice, the whole custom-keys menu is the same tree.
  QMenu whole;
  BuildCustomKeysMenu(whole);
  // Comparing the flattened leaves covers captions and tags in order. Equal tags mean that a
  // choice made in either menu resolves to the same usage entry.
  std::vector<QAction*> a = Leaves(*custom), b = Leaves(whole);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->text(), b[i]->text());
    EXPECT_EQ(a[i]->data(), b[i]->data());
  }
  // Building again replaces the tree.
  BuildAssignmentMenu(menu);
  // The action count alone would not show old submenus left behind as children of the menu, so the
  // direct QMenu children are counted as well. The pointers custom, preset and symbols come from
  // the first tree and must not be used from here on.
  EXPECT_EQ(menu.actions().size(), qsizetype(AssignmentMenu().size()));
  EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), groups.size());
}

TEST_F(ShellMenusTest, EveryLeafTagLeadsBackToItsEntry) {
  QMenu menu;
  BuildAssignmentMenu(menu);
  // One set for both kinds of leaf, so an assignment tag that collides with a custom-key tag is
  // caught as well as a repeat within one kind.
  QSet<int> tags;
  int customKeys = 0;
  for (QAction* leaf : Leaves(menu)) {
    const int tag = leaf->data().toInt();
    EXPECT_FALSE(tags.contains(tag)) << tag;
    tags.insert(tag);
    const std::optional<ActionImage> image = TemplateOfTag(tag);
    ASSERT_TRUE(image) << leaf->text().toStdString();
    // A tag belongs either to the assignment table or to the usage table. A leaf found in the
    // first is checked and done; the rest must be found in the second.
    if (const AssignmentMenuEntry* entry = AssignmentEntryOfTag(tag)) {
      EXPECT_EQ(QString::fromLatin1(entry->name.data(), qsizetype(entry->name.size())), leaf->objectName());
      EXPECT_EQ(tag, AssignmentTag(entry->name));
      EXPECT_TRUE(*image == entry->image);
      continue;
    }
    const UsageEntry* usage = UsageEntryOfTag(tag);
    ASSERT_TRUE(usage) << tag;
    ++customKeys;
    // Qt menus take a single & as the mark of a shortcut letter, so the menu doubles it: "A & B"
    // in the table is "A && B" on the action.
    EXPECT_EQ(leaf->text(), QString(UsageEntryCaption(*usage)).replace("&", "&&"));
    EXPECT_EQ(GetAssignmentUsage(&*image), usage->usage);
  }
  // Keeps the loop from passing when the custom keys are missing or nearly so.
  EXPECT_GT(customKeys, 100);
  // Tags that give nothing: a group, which only opens a submenu; -1, which is also the answer for
  // an unknown name; and a number far past the end of the usage table.
  EXPECT_FALSE(TemplateOfTag(AssignmentTag("MultiMedia")));
  EXPECT_FALSE(TemplateOfTag(-1));
  EXPECT_FALSE(UsageEntryOfTag(CustomKeyTagBase + 100000));
  EXPECT_EQ(AssignmentTag("NoSuchEntry"), -1);
}

TEST_F(ShellMenusTest, AdaptationFollowsTheDevice) {
  QMenu menu;
  BuildAssignmentMenu(menu);
  Q905Device keyboard(KeyboardUsbIds{});
  PointingDevice pointing;

  // The same menu is adapted twice, so the second pass must also undo the first: the pointing
  // entries are hidden again and UserKeyUsage, hidden here, is visible again.
  AdaptAssignmentMenu(menu, pointing);
  for (const std::string& name : PointingEntries) EXPECT_TRUE(FindMenuAction(menu, name)->isVisible()) << name;
  EXPECT_FALSE(FindMenuAction(menu, "Shift")->isVisible());
  EXPECT_FALSE(FindMenuAction(menu, "ReportRate")->isVisible());  // hidden by the definition
  EXPECT_FALSE(FindMenuAction(menu, "UserKeyUsage")->isVisible());
  EXPECT_EQ(FindMenuAction(menu, "KeyDisabled")->text(), GetText(TextId::ButtonOff));

  AdaptAssignmentMenu(menu, keyboard);
  std::set<std::string> hidden = DefinitionHidden;
  hidden.insert(PointingEntries.begin(), PointingEntries.end());
  hidden.insert("Shift");
  EXPECT_EQ(Hidden(menu), hidden);
  EXPECT_EQ(FindMenuAction(menu, "KeyDisabled")->text(), GetText(TextId::PresetKey));
  // The line above compares two lookups only; this one pins the wording itself.
  EXPECT_EQ(GetText(TextId::PresetKey), QStringLiteral("Preset key"));
}

TEST_F(ShellMenusTest, BindMenuClicksReachesEveryLeafOnce) {
  QMenu menu;
  BuildAssignmentMenu(menu);
  std::vector<int> first, second;
  // Bound a second time, the menu must drop the first handler. Otherwise each trigger below would
  // reach both, and first would not stay empty.
  EXPECT_TRUE(BindMenuClicks(&menu, true, [&first](int tag) { first.push_back(tag); }));
  EXPECT_TRUE(BindMenuClicks(&menu, false, [&second](int tag) { second.push_back(tag); }));
  std::vector<int> expected;
  // Leaves are triggered in menu order and hidden ones are included, so comparing the vectors
  // finds a leaf that is unbound, bound twice or passing a wrong tag.
  for (QAction* leaf : Leaves(menu)) {
    expected.push_back(leaf->data().toInt());
    leaf->trigger();
  }
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, expected);
  EXPECT_GT(expected.size(), 150u);
}

// Below puts the menu at left + 1 and bottom, beside at right + 1 and top, each moved by the
// origin. For the item 10, 20, 110, 45 and the origin 300, 200 that gives 10 + 1 + 300 = 311 and
// 45 + 200 = 245 below, or 110 + 1 + 300 = 411 and 20 + 200 = 220 beside.
TEST(MenuPositionTest, BelowOrBesideTheItemOnTheScreen) {
  struct Row {
    IntRect item;
    IntPoint origin;
    bool beside;
    QPoint at;
  } rows[] = {
      {{10, 20, 110, 45}, {0, 0}, false, {11, 45}},
      {{10, 20, 110, 45}, {0, 0}, true, {111, 20}},
      {{10, 20, 110, 45}, {300, 200}, false, {311, 245}},
      {{10, 20, 110, 45}, {300, 200}, true, {411, 220}},
  };
  for (const Row& r : rows) EXPECT_EQ(MenuPositionAtItem(r.item, r.origin, r.beside), r.at);
}

class PopupChoiceTest : public ShellMenusTest {
 protected:
  void SetUp() override {
    ShellMenusTest::SetUp();
    folder.WriteBmp("n.bmp", test::Solid(200, 100, 0x202020));
    // The third number of the button, 80, is what a test below expects as the least width of the
    // opened menu.
    folder.Write("skin.ini", "[SCREEN]\nNormal=n.bmp\n\n[BUTTONPOS]\n1=Macro Button1,20,30,80,20\n");
    skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, nullptr, {}, 0, 0);
    ASSERT_TRUE(skin);
    owner.show();
  }
  void TearDown() override {
    skin.reset();
    ShellMenusTest::TearDown();
  }

  // Opens the menu for the device; once it shows, notes what is open and
  // chooses the leaf.
  int Choose(DeviceModel& device, const std::function<QAction*(QMenu&)>& leaf) {
    // No leaf has the tag -1, so this value surviving means that nothing was chosen.
    int chosen = -1;
    // PopupChoiceMenu does not return while the menu is open, so the choice has to be queued
    // first. The timer fires inside the menu's own event loop, while the captured locals are still
    // alive.
    QTimer::singleShot(0, [&] {
      open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      flagWhileOpen = IsShellPopupMenuOpen();
      if (!open) return;
      // Triggering an action from code does not close its menu; without close() the call below
      // would keep waiting.
      if (QAction* a = leaf(*open)) a->trigger();
      open->close();
    });
    EXPECT_TRUE(PopupChoiceMenu(
        menus.MenuFor(device), skin.get(), skin->FindItem(assignment_items::MacroButton1),
        [&chosen](int tag) { chosen = tag; }, false));
    EXPECT_FALSE(IsShellPopupMenuOpen());
    return chosen;
  }

  test::SkinFolder folder;
  QWidget owner;
  std::unique_ptr<Skin> skin;
  ShellMenuSet menus;
  QMenu* open = nullptr;
  bool flagWhileOpen = false;
};

TEST_F(PopupChoiceTest, ChoiceHasRunWhenTheMenuReturns) {
  Q905Device keyboard(KeyboardUsbIds{});
  const int chosen = Choose(keyboard, [](QMenu& m) { return FindMenuAction(m, "VolInc"); });
  EXPECT_EQ(open, menus.AssignmentMenu());
  EXPECT_TRUE(flagWhileOpen);
  EXPECT_EQ(chosen, AssignmentTag("VolInc"));
  EXPECT_EQ(menus.AssignmentMenu()->minimumWidth(), 80);
  // Adapted on the way: the keyboard's caption for KeyDisabled.
  EXPECT_EQ(FindMenuAction(*menus.AssignmentMenu(), "KeyDisabled")->text(), GetText(TextId::PresetKey));
}

TEST_F(PopupChoiceTest, CustomKeysMenuOpensWhenTheDeviceAsksForIt) {
  CustomKeysDevice device;
  const int chosen = Choose(device, [](QMenu& m) { return Leaves(m).front(); });
  EXPECT_EQ(open, menus.CustomKeysMenu());
  ASSERT_TRUE(UsageEntryOfTag(chosen));
  // The first leaf of the custom-keys menu; the recaption test finds the OpenPlayer caption on the
  // same leaf.
  EXPECT_EQ(UsageEntryOfTag(chosen)->usage, 0x1183);
  // Without an item there is no place to open at, so the call answers false at once and needs no
  // timer to close a menu.
  EXPECT_FALSE(PopupMenuAtItem(menus.AssignmentMenu(), skin.get(), nullptr, false));
}

TEST_F(ShellMenusTest, RecaptionFollowsTheLanguage) {
  ShellMenuSet menus;
  Q905Device keyboard(KeyboardUsbIds{});
  // Adapts the menu to the keyboard, so KeyDisabled already carries the PresetKey caption.
  // Recaption must keep that choice and not fall back to ButtonOff.
  menus.MenuFor(keyboard);
  const QString english = GetText(TextId::MultimediaKeys);

  ResetLanguageState();
  StartLanguage(0x0416);
  // If both languages had the same text here, a menu that was never re-captioned would pass.
  ASSERT_NE(GetText(TextId::MultimediaKeys), english);
  menus.Recaption();
  EXPECT_EQ(Submenu(*menus.AssignmentMenu(), "UserKeyUsage")->actions()[0]->text(), GetText(TextId::MultimediaKeys));
  EXPECT_EQ(menus.CustomKeysMenu()->actions()[0]->text(), GetText(TextId::MultimediaKeys));
  EXPECT_EQ(FindMenuAction(*menus.AssignmentMenu(), "VolInc")->text(), GetText(TextId::VolumeUp));
  EXPECT_EQ(FindMenuAction(*menus.AssignmentMenu(), "KeyDisabled")->text(), GetText(TextId::PresetKey));
  std::vector<QAction*> keys = Leaves(*menus.CustomKeysMenu());
  EXPECT_EQ(keys.front()->text(), GetText(TextId::OpenPlayer));
}

}  // namespace
}  // namespace q905
