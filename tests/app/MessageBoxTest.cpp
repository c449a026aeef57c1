// The skinned message box: the question and notice skins dressed and placed
// over the main window, the answers of its items and of closing it, fresh
// skins on every call, and long questions wrapped inside their item.

#include "app/MessageBox.h"

#include "support/ConfigFolder.h"
#include "skin/SkinFixture.h"
#include "text/Language.h"
#include "text/Texts.h"
#include "skin/SkinItems.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace q905 {
namespace {

namespace message_items = skin_items::message;

const QString BuiltSkins = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
const QRect MainWindow(100, 100, 800, 600);

// Integer midpoint of an item's rectangle in the skin's own coordinates, which Click uses as a
// position on the box's surface.
QPoint Centre(const IntRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class MessageBoxTest : public ::testing::Test {
 protected:
  // The language is started before a test asks GetText for anything, and TearDown resets it so
  // that no test inherits the language of the one before.
  void SetUp() override { StartLanguage(0x0409); }
  void TearDown() override { ResetLanguageState(); }

  // The hooks capture the fixture, so a box made with them must not outlive the test. They read
  // and write its members when called, which lets a test change mainWindow between two shows of
  // the same box.
  MessageBoxHooks Hooks(const QString& skins) {
    MessageBoxHooks h;
    h.markDialogOpen = [this](bool open) {
      marks << open;
      // Counts the dialogs open now and stops at zero, so a surplus closing mark would not show in
      // the count; marks keeps the full sequence for the tests that need it.
      if (open)
        ++dialogs;
      else if (dialogs > 0)
        --dialogs;
    };
    h.hideEditControls = [this](QWidget* window) { hidden << window; };
    h.mainWindowRect = [this] { return mainWindow; };
    h.skinsFolder = skins;
    return h;
  }

  // Runs whileShowing once the box is up and active; a box it leaves open is closed.
  int Show(MessageBox& box, const QString& skin, const QString& message, const QString& title, const QString& message1,
           const std::function<void()>& whileShowing) {
    // ShowMessageBox does not return until the box is answered or closed, so the work to do
    // meanwhile has to be queued first. A timer of zero runs it in the event loop of the box.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      // A callback that finds no visible box leaves shown false and skips whileShowing, so tests
      // whose checks sit in the callback also check shown or a value the callback sets.
      shown = box.IsShowing() && box.isVisible();
      if (shown) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        // The offscreen platform keeps a hidden window as its focus window,
        // so showing the same box again does not make it active by itself.
        if (!box.isActiveWindow()) QApplication::setActiveWindow(&box);
        EXPECT_TRUE(box.isActiveWindow());
        dialogsWhileShowing = dialogs;
        if (whileShowing) whileShowing();
      }
      // Without this the call below would never return for a test that does not answer the box.
      // Closing counts as no, which is why such tests expect 2.
      if (box.IsShowing()) box.close();
    });
    timer.start(0);
    // Clearing this after the start is early enough, since the timer cannot fire before an event
    // loop runs. When the skin is missing, the call returns at once, the timer is destroyed
    // unfired and shown stays false.
    shown = false;
    return box.ShowMessageBox(skin, message, title, message1);
  }

  // Call this only while the box is showing, as Skin() is null afterwards. An item that is not
  // found fails the test but only leaves this function, so the caller goes on with the box
  // unanswered.
  static void Click(MessageBox& box, const QString& item) {
    SkinItem* b = box.Skin()->FindItem(item);
    ASSERT_NE(b, nullptr) << item.toStdString();
    const QPoint at = Centre(b->ItemRect);
    QTest::mouseMove(box.Surface(), at);
    QTest::mouseClick(box.Surface(), Qt::LeftButton, {}, at);
  }

  test::ConfigFolder config;
  QRect mainWindow = MainWindow;
  int dialogs = 0;
  // Starts at -1 so that a callback that never ran cannot be mistaken for a count of zero dialogs.
  int dialogsWhileShowing = -1;
  bool shown = false;
  QList<bool> marks;
  QList<QWidget*> hidden;
};

// The skin is inspected inside the callback because it is gone once ShowMessageBox returns, as the
// last checks confirm. The empty title passed here is what brings up "Warning!".
TEST_F(MessageBoxTest, DressesTheSkinAndCentresItOverTheMainWindow) {
  MessageBox box(Hooks(BuiltSkins));
  const int result = Show(
      box, "skin_message.ini", GetText(TextId::ResetProfileQuestion), "", GetText(TextId::ResetProfileAdvice), [&] {
        Skin& s = *box.Skin();
        const SkinItem* title = s.FindItem(message_items::CaptionTitle);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->Caption, QStringLiteral("Warning!"));
        EXPECT_EQ(title->Alignment, 0);
        EXPECT_EQ(title->Fonts[FontNormal], (SkinFont{16, StyleBold, 0xFFFFFF}));
        const SkinItem* message = s.FindItem(message_items::CaptionMessage);
        EXPECT_EQ(message->Caption, GetText(TextId::ResetProfileQuestion));
        EXPECT_LT(message->Alignment, 0);
        EXPECT_EQ(message->Fonts[FontNormal], (SkinFont{12, StyleBold, 0xFFFFFF}));
        const SkinItem* second = s.FindItem(message_items::CaptionMessage1);
        EXPECT_EQ(second->Caption, GetText(TextId::ResetProfileAdvice));
        EXPECT_EQ(second->Fonts[FontNormal], (SkinFont{8, 0, 0xFFFFFF}));
        for (const auto& [name, text] : {std::pair{message_items::Ok, "OK"}, {message_items::Cancel, "CANCEL"}}) {
          const SkinItem* button = s.FindItem(name);
          EXPECT_EQ(button->Caption, QString(text));
          EXPECT_EQ(button->Fonts[FontNormal], (SkinFont{10, StyleBold, 0x808080}));
          EXPECT_EQ(button->Fonts[FontHot].colour, 0xC0C0C0u);
          EXPECT_EQ(button->Fonts[FontPressed].colour, 0xFFFFFFu);
          EXPECT_EQ(button->Fonts[FontDisabled].colour, 0x4B4B4Bu);
        }
        // Centred over the main window at 100,100 of 800 by 600: x is 100 + 240 / 2 = 220 and y is
        // 100 + 350 / 2 = 275, with the size taken from the skin.
        EXPECT_EQ(box.geometry(), QRect(100 + (800 - 560) / 2, 100 + (600 - 250) / 2, 560, 250));
        // Shaped: the rounded corners are cut away, the middle is kept.
        EXPECT_FALSE(box.mask().isEmpty());
        EXPECT_FALSE(box.mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(box.mask().contains(QPoint(280, 125)));
      });
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(dialogsWhileShowing, 1);
  EXPECT_EQ(dialogs, 0);
  // The edit controls are hidden once per show, and for the box itself rather than another window.
  EXPECT_EQ(hidden, QList<QWidget*>{&box});
  EXPECT_EQ(box.Skin(), nullptr);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(MessageBoxTest, StaysOnTheScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // On a screen smaller than the box no position could satisfy the cases below, so the test stops
  // here.
  ASSERT_GE(screen.width(), 560);
  ASSERT_GE(screen.height(), 250);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // In the first case centring gives x = width - 100 + (400 - 560) / 2 = width - 180, which would
  // run off the right edge, so the box moves back to width - 560. The second would start at -980,
  // -675 and moves to 0, 0. In the third, QRect::center() rounds down, so half the box less one,
  // 279 and 124, is taken off: on 800 pixels 399 - 279 = 120, which equals (800 - 560) / 2.
  const struct {
    QRect main;
    QPoint at;
  } cases[] = {
      {QRect(screen.width() - 100, screen.height() - 50, 400, 300),
       QPoint(screen.width() - 560, screen.height() - 250)},
      {QRect(-900, -700, 400, 300), QPoint(0, 0)},
      // No main window yet: centred on the screen.
      {QRect(), available.center() - QPoint(279, 124)},
  };
  MessageBox box(Hooks(BuiltSkins));
  for (const auto& c : cases) {
    mainWindow = c.main;
    QPoint at;
    Show(box, "skin_message_hint.ini", "Notice", "Title", "", [&] { at = box.pos(); });
    EXPECT_EQ(at, c.at) << c.main.x() << "," << c.main.y();
  }
}

TEST_F(MessageBoxTest, ItemsAnswer) {
  const struct {
    const char* skin;
    QLatin1StringView item;
    int result;
  } cases[] = {
      {"skin_message.ini", message_items::Ok, 1},
      {"skin_message.ini", message_items::Cancel, 2},
      {"skin_message.ini", message_items::Exit, 2},
      {"skin_message_hint.ini", message_items::Ok, 1},
      {"skin_message_hint.ini", message_items::Exit, 2},
      // A caption does not answer; the box stays until it is closed.
      {"skin_message.ini", message_items::CaptionMessage, 2},
  };
  MessageBox box(Hooks(BuiltSkins));
  for (const auto& c : cases) {
    bool stillShowing = false;
    const int result = Show(box, c.skin, "Question?", "Title", "", [&] {
      Click(box, c.item);
      // Read straight after the click, before Show closes what is left open, so it tells an answer
      // given by the item from one given by closing.
      stillShowing = box.IsShowing();
    });
    EXPECT_EQ(result, c.result) << c.skin << " " << c.item.data();
    // The expectation comes from the item's name: the caption row must leave the box open, and the
    // button rows must have ended it already.
    EXPECT_EQ(stillShowing, c.item.startsWith(QLatin1String("Caption"))) << c.item.data();
    EXPECT_EQ(dialogs, 0);
  }
}

// A tiny skin of its own, in a flat colour, with only a title and "Ok".
void WriteOkOnlySkin(const test::SkinFolder& folder, uint32_t colour) {
  // Writing again under the same file name replaces the picture, which lets a test change the skin
  // between two calls.
  folder.WriteBmp("face.bmp", test::Solid(200, 100, colour));
  folder.Write("skin_ok.ini",
               "[SCREEN]\nNormal=face.bmp\n\n[BUTTONPOS]\nItem1=Caption Title,0,0,200,30\nItem2=Ok,60,60,80,30\n");
}

TEST_F(MessageBoxTest, WithoutCancelOnlyClosingSaysNo) {
  test::SkinFolder folder;
  WriteOkOnlySkin(folder, 0x203040);
  MessageBox box(Hooks(folder.Path()));
  bool noCancel = false;
  EXPECT_EQ(Show(box, "skin_ok.ini", "Message", "Title", "",
                 [&] { noCancel = !box.Skin()->FindItem(message_items::Cancel); }),
            2);
  // A skin that fails to load also answers 2, so this check is what proves that the box was really
  // open and then closed.
  EXPECT_TRUE(shown);
  EXPECT_TRUE(noCancel);
  EXPECT_EQ(Show(box, "skin_ok.ini", "Message", "Title", "", [&] { Click(box, message_items::Ok); }), 1);
}

TEST_F(MessageBoxTest, EveryCallLoadsItsSkinAfresh) {
  test::SkinFolder folder;
  // The built skin is copied beside the small one because a box takes all its skins from the one
  // folder in its hooks.
  for (const QString& file : QDir(BuiltSkins).entryList({"skin_message.ini", "message_*.bmp"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(BuiltSkins + file, folder.Path() + file));
  MessageBox box(Hooks(folder.Path()));
  QRegion firstMask;
  Show(box, "skin_message.ini", "First", "One", "", [&] { firstMask = box.mask(); });
  // The later check for an unshaped box means something only if the first skin did set a mask.
  ASSERT_FALSE(firstMask.isEmpty());

  // Then another skin, changed between the calls: the first one's size, shape and items are gone.
  for (const uint32_t colour : {0x203040u, 0x405060u}) {
    WriteOkOnlySkin(folder, colour);
    // The starting values are ones the checks below reject, so a callback that never runs fails
    // the test.
    uint32_t face = 0;
    QSize size;
    bool shaped = true;
    QString title;
    Show(box, "skin_ok.ini", "Again", "", "", [&] {
      // Row 45 lies between the title, which ends at row 30, and "Ok", which starts at row 60, so
      // the pixel is the bare face colour.
      face = box.Skin()->Composition.Pixel(100, 45);
      size = box.size();
      shaped = !box.mask().isEmpty();
      title = box.Skin()->FindItem(message_items::CaptionTitle)->Caption;
    });
    EXPECT_EQ(face, colour);
    EXPECT_EQ(size, QSize(200, 100));
    EXPECT_FALSE(shaped);
    EXPECT_EQ(title, QStringLiteral("Warning!"));
  }
}

TEST_F(MessageBoxTest, OneBoxAtATime) {
  MessageBox box(Hooks(BuiltSkins));
  int nested = 0;
  bool stillShowing = false;
  const int result = Show(box, "skin_message.ini", "First", "One", "", [&] {
    // Called from within the first box's event loop. It must answer no at once and leave the first
    // box, its skin and its pending answer alone.
    nested = box.ShowMessageBox("skin_message_hint.ini", "Second", "Two", "");
    stillShowing = box.IsShowing() && box.Skin()->FindItem(message_items::Cancel);
    Click(box, message_items::Ok);
  });
  EXPECT_EQ(nested, 2);
  EXPECT_TRUE(stillShowing);
  EXPECT_EQ(result, 1);
  // A single pair of marks shows that the refused call did not report a dialog of its own.
  EXPECT_EQ(marks, (QList<bool>{true, false}));
}

TEST_F(MessageBoxTest, MissingSkinSaysNoAtOnce) {
  MessageBox box(Hooks(BuiltSkins));
  // Starting above zero makes the count go 3, 4, 3. From zero, the floor in the hook would hide
  // one closing mark too many.
  dialogs = 3;
  EXPECT_EQ(Show(box, "skin_absent.ini", "Message", "Title", "", {}), 2);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs, 3);
  EXPECT_EQ(marks, (QList<bool>{true, false}));
  EXPECT_EQ(box.Skin(), nullptr);
}

// Rows of the picture where the two compositions differ, and whether any
// differing pixel lies outside the rectangle.
struct Ink {
  std::vector<int> rows;
  bool outside = false;
};

// Both pictures must have the same size, since the first one's width and height drive the loops.
// Rows come out in ascending order and once each, which Lines relies on.
Ink InkBetween(const RgbBitmap& a, const RgbBitmap& b, const IntRect& inside) {
  Ink ink;
  for (int y = 0; y < a.Height(); ++y) {
    bool row = false;
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      if (inside.Contains(x, y))
        row = true;
      else
        ink.outside = true;
    }
    if (row) ink.rows.push_back(y);
  }
  return ink;
}

// Groups of consecutive rows.
int Lines(const std::vector<int>& rows) {
  // A row starts a new group unless it directly follows the one before: rows 3, 4, 5, 9, 10 give
  // 2, and no rows give 0.
  int lines = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (i == 0 || rows[i] != rows[i - 1] + 1) ++lines;
  return lines;
}

// The box is shown twice with the same title and advice, first without and then with the question,
// so the pixels that differ are the question's own. Blank rows between them separate its lines.
TEST_F(MessageBoxTest, LongQuestionWrapsInsideItsItem) {
  MessageBox box(Hooks(BuiltSkins));
  for (int language : {0x0409, 0x0416}) {
    ResetLanguageState();
    StartLanguage(language);
    RgbBitmap blank, asked;
    IntRect rect;
    bool cut = true;
    Show(box, "skin_message.ini", "", GetText(TextId::Default), GetText(TextId::ResetProfileAdvice),
         [&] { blank = box.Skin()->Composition; });
    Show(box, "skin_message.ini", GetText(TextId::ResetProfileQuestion), GetText(TextId::Default),
         GetText(TextId::ResetProfileAdvice), [&] {
           const SkinItem* message = box.Skin()->FindItem(message_items::CaptionMessage);
           rect = message->CaptionRect;
           cut = message->CaptionCut;
           asked = box.Skin()->Composition;
         });
    // Two empty pictures would have no differing pixels and so would pass the check for ink
    // outside the item.
    ASSERT_FALSE(asked.IsEmpty());
    const Ink ink = InkBetween(blank, asked, rect);
    EXPECT_FALSE(ink.outside) << language;
    EXPECT_GE(Lines(ink.rows), 2) << language;
    EXPECT_FALSE(cut) << language;
  }
}

}  // namespace
}  // namespace q905
