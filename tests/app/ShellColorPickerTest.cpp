// The shell's colour picker set: its parts, the edits' correction and digit
// filter, and registration.

#include "app/ShellColorPicker.h"
#include "controls/ColorPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// Builds the shell's colour picker into a slot under a plain owner widget and checks its parts as
// a user would work them. CreateShellColorPicker fills the slot, enters the set in the registry
// and takes two callbacks, one for colour changes and one for edits. The tests send colours, text,
// keys and mouse events to the parts, then read the parts and what the callbacks noted. The
// registry asks for the owner through a lambda, so owner is declared first and outlives it.
class ShellColorPickerTest : public ::testing::Test {
 protected:
  QWidget owner;
  ControlRegistry registry{[this] { return &owner; }};
};

TEST(ChannelText, IsCorrectedIntoTheByteRange) {
  const struct {
    const char* text;
    const char* corrected;  // nullptr: left as it is
  } cases[] = {{"0", nullptr}, {"17", nullptr}, {"255", nullptr}, {"256", "255"},
               {"999", "255"}, {"-1", "0"},     {"", "0"},        {"x", "0"}};
  for (const auto& c : cases) {
    // An empty result means the text may stand: "255" gives none, while "256" gives "255", and
    // "-1", an empty text and "x" give "0".
    const auto corrected = CorrectedChannelText(QString::fromLatin1(c.text));
    if (c.corrected)
      EXPECT_EQ(corrected, QString::fromLatin1(c.corrected)) << c.text;
    else
      EXPECT_FALSE(corrected) << c.text;
  }
}

TEST_F(ShellColorPickerTest, MakesHiddenLinkedPartsAndRegistersThemOnce) {
  ColorPickerParts slot;
  int colourChanges = 0;
  std::vector<QString> edited;
  ASSERT_TRUE(CreateShellColorPicker(
      registry, slot, &owner, [&] { ++colourChanges; }, [&](QLineEdit& edit) { edited.push_back(edit.text()); }));
  auto* panel = qobject_cast<ColorPanel*>(slot.panel.data());
  auto* bar = qobject_cast<ColorBar*>(slot.bar.data());
  ASSERT_TRUE(panel && bar);
  EXPECT_EQ(bar->Panel(), panel);
  EXPECT_EQ(bar->ArrowWidth(), 5);
  EXPECT_EQ(panel->Axes().y, ComponentBlue);
  EXPECT_EQ(panel->ValueAtX(0), 255);  // reversed
  EXPECT_EQ(panel->CrossColour(), 0xFFFFFFu);
  // The owner is not shown, so isVisible() would be false whatever the panel's own state;
  // isVisibleTo() tells whether the panel itself is hidden.
  EXPECT_FALSE(panel->isVisibleTo(&owner));
  for (const auto& edit : slot.edits) {
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->maxLength(), 3);
    EXPECT_FALSE(edit->isVisibleTo(&owner));
  }
  EXPECT_EQ(registry.Count(ControlRegistry::ColorPickers), 1);

  panel->SetColour(0x123456);
  EXPECT_EQ(colourChanges, 1);

  slot.edits[0]->setText(QStringLiteral("300"));
  EXPECT_EQ(slot.edits[0]->text(), QStringLiteral("255"));
  ASSERT_EQ(edited.size(), 1u);  // the correction itself calls nothing
  EXPECT_EQ(edited[0], QStringLiteral("255"));

  slot.edits[1]->show();
  slot.edits[1]->clear();
  edited.clear();
  QTest::keyClicks(slot.edits[1], QStringLiteral("1a2"));
  EXPECT_EQ(slot.edits[1]->text(), QStringLiteral("12"));

  EXPECT_TRUE(CreateShellColorPicker(registry, slot, &owner, {}, {}));  // a filled slot is kept
  EXPECT_EQ(registry.Count(ControlRegistry::ColorPickers), 1);
}

// The owner takes the colour back only on release: while the button is held
// on the panel or the bar the cross stays at the pointer.
TEST_F(ShellColorPickerTest, APickReachesTheOwnerWhenTheButtonIsLetGo) {
  ColorPickerParts slot;
  // Filled in after creation, as the callback captures it by reference; a colour change reported
  // before that would go through a null pointer.
  ColorPanel* panel = nullptr;
  int colourChanges = 0;
  ASSERT_TRUE(CreateShellColorPicker(registry, slot, &owner,
                                     [&] {
                                       ++colourChanges;
                                       panel->SetColour(0x000000);  // an owner that only previews
                                     },
                                     {}));
  panel = qobject_cast<ColorPanel*>(slot.panel.data());
  auto* bar = qobject_cast<ColorBar*>(slot.bar.data());
  ASSERT_TRUE(panel && bar);
  owner.resize(400, 300);
  panel->setGeometry(0, 0, 256, 256);
  bar->setGeometry(300, 0, 30, 256);
  panel->show();
  bar->show();
  for (QWidget* part : {static_cast<QWidget*>(panel), static_cast<QWidget*>(bar)}) {
    colourChanges = 0;
    QTest::mousePress(part, Qt::LeftButton, {}, QPoint(10, 10));
    // A move has no button of its own, so the held left button goes into the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 20), part->mapToGlobal(QPointF(12, 20)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(part, &move);
    // Checked in the bar's turn too: a press on the bar also holds the panel it is linked to.
    EXPECT_TRUE(panel->Held());
    EXPECT_NE(panel->Colour(), 0x000000u) << "the cross follows the pointer";
    EXPECT_EQ(colourChanges, 0);
    QTest::mouseRelease(part, Qt::LeftButton, {}, QPoint(12, 20));
    EXPECT_FALSE(panel->Held());
    EXPECT_GE(colourChanges, 1);  // the owner's own change calls it once more
    EXPECT_EQ(panel->Colour(), 0x000000u) << "and returns on release";
  }
}

TEST_F(ShellColorPickerTest, NothingIsMadeWithoutRoom) {
  ColorPickerParts slot;
  for (int i = 0; i < ControlRegistry::TableCapacity; ++i) ASSERT_TRUE(registry.RegisterColorPicker({}));
  EXPECT_FALSE(CreateShellColorPicker(registry, slot, &owner, {}, {}));
  EXPECT_FALSE(slot.panel);
  // Widgets given up with deleteLater() stay children of the owner until their deferred delete is
  // delivered. No event loop runs here, so those events are sent by hand before the children are
  // looked up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(owner.findChildren<ColorPanel*>().isEmpty());
}

}  // namespace
}  // namespace q905
