// Typing with XTest on a private X server, into a Qt line edit that runs
// on that server: characters of the layout, characters it lacks, Caps Lock,
// more missing characters than spare keys, and a keymap left as it was.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "XvfbServer.h"
#include "platform/XTestTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <vector>

namespace q905 {
namespace {

TEST(CharactersToType, DecodesTheTextIntoCharactersAndKeysyms) {
  struct Case {
    QString text;
    std::vector<TypedCharacter> expected;
  };
  const QString smiley = QString::fromUcs4(U"\U0001F600", 1);
  const std::vector<Case> cases = {
      {"aZ ~", {{'a', 'a'}, {'Z', 'Z'}, {' ', ' '}, {'~', '~'}}},
      {QString::fromUtf8("é\u00A0"), {{0xE9, 0xE9}, {0xA0, 0xA0}}},  // Latin-1 keysyms are the code points
      {QString::fromUtf8("€α"), {{0x20AC, 0x10020AC}, {0x3B1, 0x10003B1}}},
      {smiley, {{0x1F600, 0x101F600}}},                        // one character, not two units
      {smiley.left(1) + "x" + smiley.right(1), {{'x', 'x'}}},  // lone surrogates
      {"a\tb", {{'a', 'a'}, {'\t', XK_Tab}, {'b', 'b'}}},
      {"1\r\n2\n3\r", {{'1', '1'}, {'\r', XK_Return}, {'2', '2'}, {'\r', XK_Return}, {'3', '3'}, {'\r', XK_Return}}},
      {QString::fromUtf8("\x01\x1b\x7f\u0085x"), {{'x', 'x'}}},  // other controls
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CharactersToType(c.text), c.expected) << c.text.toStdString();
}

TEST(CharactersToType, StopsAtTheBufferSize) {
  EXPECT_EQ(CharactersToType(QString(600, 'x')).size(), 520u);
  // A pair cut by the limit is not half typed.
  const QString text = QString(519, 'x') + QString::fromUcs4(U"\U0001F600", 1);
  EXPECT_EQ(CharactersToType(text).size(), 519u);
}

TEST(XTestTyping, WithoutADisplayNothingIsTyped) {
  XTestTyping typing(":9999", [](uint32_t) {});
  EXPECT_FALSE(typing.TypeText("abc"));
}

// Every keysym of every keycode, to see that typing leaves the keymap as it found it.
std::vector<KeySym> KeymapOf(Display* display) {
  int min = 0, max = 0;
  XDisplayKeycodes(display, &min, &max);
  int width = 0;
  KeySym* syms = XGetKeyboardMapping(display, KeyCode(min), max - min + 1, &width);
  std::vector<KeySym> all(syms, syms + (max - min + 1) * width);
  XFree(syms);
  return all;
}

class XTestTypingOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<test::XvfbServer>();
    if (!server_->Running()) return;
    qputenv("DISPLAY", server_->Display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  static void TearDownTestSuite() {
    app_.reset();
    server_.reset();
  }

  void SetUp() override {
    if (!app_) GTEST_SKIP() << "Xvfb is not available";
    display_ = XOpenDisplay(server_->Display().toUtf8().constData());
    ASSERT_NE(display_, nullptr);
    edit_ = std::make_unique<QLineEdit>();
    edit_->show();
    edit_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit_.get()));
    keymapBefore_ = KeymapOf(display_);
  }
  void TearDown() override {
    if (!display_) return;
    EXPECT_EQ(KeymapOf(display_), keymapBefore_);
    edit_.reset();
    XCloseDisplay(display_);
  }

  // The edit's text once the keys have arrived, or what it holds after a while.
  QString TextWhenItIs(const QString& expected) {
    (void)QTest::qWaitFor([&] { return edit_->text() == expected; }, 3000);
    return edit_->text();
  }

  QByteArray Name() const { return server_->Display().toUtf8(); }

  static inline int argc_ = 1;
  static inline char arg0_[] = "platform_typing_tests";
  static inline char* argv_[] = {arg0_, nullptr};
  static inline std::unique_ptr<test::XvfbServer> server_;
  static inline std::unique_ptr<QApplication> app_;
  Display* display_ = nullptr;
  std::unique_ptr<QLineEdit> edit_;
  std::vector<KeySym> keymapBefore_;
};

TEST_F(XTestTypingOnX, TypesCharactersOfTheLayoutAndCharactersItLacks) {
  XTestTyping typing(Name());
  const QString text = QString::fromUtf8("Ab1 é€~Éα") + QString::fromUcs4(U"\U0001F600", 1);
  EXPECT_TRUE(typing.TypeText(text));
  EXPECT_EQ(TextWhenItIs(text), text);
}

TEST_F(XTestTypingOnX, CapsLockDoesNotChangeTheCase) {
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display_, False);
  XTestTyping typing(Name());
  const QString text = QString::fromUtf8("aBéÉ");  // é and É lack in the layout: lent keys
  EXPECT_TRUE(typing.TypeText(text));
  EXPECT_EQ(TextWhenItIs(text), text);
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
  XSync(display_, False);
}

TEST_F(XTestTypingOnX, MoreMissingCharactersThanSpareKeysAreTypedInTurns) {
  // Leave two spare keys, so five different Greek letters need three turns.
  std::unique_ptr<XkbDescRec, void (*)(XkbDescPtr)> xkb(XkbGetMap(display_, XkbKeySymsMask, XkbUseCoreKbd),
                                                        [](XkbDescPtr d) { XkbFreeKeyboard(d, 0, True); });
  ASSERT_TRUE(xkb);
  std::vector<KeyCode> taken;
  int left = 0;
  for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
    if (XkbKeyNumGroups(xkb.get(), kc) != 0) continue;
    if (left++ < 2) continue;
    KeySym f35 = XK_F35;
    XChangeKeyboardMapping(display_, kc, 1, &f35, 1);
    taken.push_back(KeyCode(kc));
  }
  XSync(display_, False);
  ASSERT_EQ(left, int(taken.size()) + 2);
  const std::vector<KeySym> occupied = KeymapOf(display_);

  int settles = 0;
  XTestTyping typing(Name(), [&](uint32_t ms) {
    ++settles;
    QTest::qWait(int(ms));
  });
  const QString text = QString::fromUtf8("αβaγδαε");
  EXPECT_TRUE(typing.TypeText(text));
  EXPECT_EQ(TextWhenItIs(text), text);
  EXPECT_EQ(settles, 3);
  EXPECT_EQ(KeymapOf(display_), occupied);

  for (const KeyCode kc : taken) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display_, kc, 1, &none, 1);
  }
  XSync(display_, False);
}

TEST_F(XTestTypingOnX, ATextArrivingWhileTypingFollowsIt) {
  bool nested = false;
  XTestTyping* self = nullptr;
  XTestTyping typing(Name(), [&](uint32_t ms) {
    if (!nested) {
      nested = true;
      EXPECT_TRUE(self->TypeText(QString::fromUtf8("zé")));
    }
    QTest::qWait(int(ms));
  });
  self = &typing;
  EXPECT_TRUE(typing.TypeText(QString::fromUtf8("éx")));
  EXPECT_EQ(TextWhenItIs(QString::fromUtf8("éxzé")), QString::fromUtf8("éxzé"));
}

}  // namespace
}  // namespace q905

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
