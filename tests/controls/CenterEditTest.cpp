// The centred edits keep short text in the middle of the field, also after a
// resize, and carry text in any script unchanged.

#include "controls/CenterEdit.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace q905 {
namespace {

struct InkSpan {
  int left = 0;
  int right = 0;  // exclusive
  double Centre() const { return (left + right) / 2.0; }
};

// Columns where the field with its text differs from the same field empty.
std::optional<InkSpan> TextInk(CenterEdit& edit) {
  const QString text = edit.text();
  edit.clear();
  const QImage empty = edit.grab().toImage();
  edit.setText(text);
  const QImage shown = edit.grab().toImage();
  if (empty.size() != shown.size()) return std::nullopt;
  std::optional<InkSpan> span;
  for (int x = 0; x < shown.width(); ++x)
    for (int y = 0; y < shown.height(); ++y)
      if (shown.pixel(x, y) != empty.pixel(x, y)) {
        if (!span) span = InkSpan{x, x + 1};
        span->right = x + 1;
        break;
      }
  return span;
}

TEST(CenterEditTest, ShortTextStaysCentredAlsoAfterAResize) {
  CenterEdit edit;
  EXPECT_FALSE(edit.hasFrame());
  EXPECT_EQ(edit.contextMenuPolicy(), Qt::NoContextMenu);
  edit.setText("42");
  for (const QSize size : {QSize(80, 20), QSize(220, 30), QSize(40, 18)}) {
    edit.resize(size);
    EXPECT_EQ(edit.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    const auto ink = TextInk(edit);
    ASSERT_TRUE(ink) << size.width();
    EXPECT_GT(ink->left, 2) << size.width();
    EXPECT_NEAR(ink->Centre(), size.width() / 2.0, 2.0) << size.width();
  }
}

TEST(CenterEditTest, NonLatinKeyNamesRoundTrip) {
  CenterEdit edit;
  edit.resize(120, 22);
  EXPECT_EQ(edit.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  for (const char* name : {"Ж", "Ä", "Ω", "中文", "ñ"}) {
    const QString text = QString::fromUtf8(name);
    edit.setText(text);
    EXPECT_EQ(edit.text(), text) << name;
  }
  // Typed, as a layout with these keys would deliver them.
  edit.clear();
  for (const QChar c : QString::fromUtf8("Йё"))
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
  EXPECT_EQ(edit.text(), QString::fromUtf8("Йё"));
  const auto ink = TextInk(edit);
  ASSERT_TRUE(ink);
  EXPECT_NEAR(ink->Centre(), 60.0, 2.0);
}

}  // namespace
}  // namespace q905
