/*
 * Turns command-line arguments into view options and renders the skin they name as an image. The
 * parser settles which folder and file to use and collects item names for each state. The renderer
 * loads that skin, matches each item against those names, draws the items and copies out the
 * composition. A listed name that matches no item is passed over without an error.
 */
#include "SkinView.h"

#include "skin/Skin.h"
#include "sys/Paths.h"

#include <QFileInfo>
#include <QPainter>

namespace q905 {

std::optional<QImage> RenderSkinView(const SkinViewOptions& o, QString* error) {
  auto skin = Skin::Create(o.skinsFolder, o.skinFile, nullptr, {});
  if (!skin) {
    if (error)
      *error = QStringLiteral("no skin: %1 in %2 (missing file or Normal picture)").arg(o.skinFile, o.skinsFolder);
    return std::nullopt;
  }
  for (auto& item : skin->Items) {
    SkinItem& i = *item;
    const QString& n = i.Name;
    if (o.namesAsCaptions) i.Caption = n;
    // Runs after the line above, so a caption given for this item wins over its name.
    if (o.captions.contains(n)) i.Caption = o.captions.value(n);
    if (o.hot.contains(n) || o.pressed.contains(n)) i.MainPart.hot = true;
    if (o.pressed.contains(n)) i.MainPart.pressed = true;
    if (o.disabled.contains(n)) i.Enabled = false;
    if (o.checked.contains(n)) i.Checked = true;
    if (o.hidden.contains(n)) {
      i.Visible = false;
      i.DrawWhenHidden = true;
    }
  }
  // A second loop, so every item has its final state before the first one is drawn.
  for (auto& item : skin->Items) skin->DrawItem(*item);

  const RgbBitmap& c = skin->Composition;
  // The inner QImage only borrows the composition's memory; converting to another format makes the
  // copy that can outlive skin.
  QImage image =
      QImage(c.Bits(), c.Width(), c.Height(), c.Stride(), QImage::Format_RGB888).convertToFormat(QImage::Format_ARGB32);
  if (o.applyShape) {
    if (auto region = skin->WindowShape(0xFFFFFF)) {
      QImage shaped(image.size(), QImage::Format_ARGB32);
      shaped.fill(Qt::transparent);
      QPainter p(&shaped);
      p.setClipRegion(*region);
      p.drawImage(0, 0, image);
      p.end();
      image = shaped;
    }
  }
  return image;
}

std::optional<SkinViewOptions> ParseSkinViewArguments(const QStringList& args, QString* output, QString* error) {
  SkinViewOptions o;
  bool skinsGiven = false;
  auto fail = [&](const QString& message) {
    if (error) *error = message;
    return std::nullopt;
  };
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Advances i past the value, so the loop doesn't read it as an argument. The value isn't
    // inspected: "--hot --shape" names an item "--shape".
    auto value = [&]() -> std::optional<QString> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    QStringList* list = nullptr;
    if (a == "--hot")
      list = &o.hot;
    else if (a == "--pressed")
      list = &o.pressed;
    else if (a == "--disabled")
      list = &o.disabled;
    else if (a == "--hidden")
      list = &o.hidden;
    else if (a == "--checked")
      list = &o.checked;
    if (list) {
      auto v = value();
      if (!v) return fail(a + " needs an item name");
      list->append(*v);
    } else if (a == "--skins") {
      auto v = value();
      if (!v) return fail("--skins needs a folder");
      o.skinsFolder = WithTrailingSlash(*v);
      skinsGiven = true;
    } else if (a == "-o" || a == "--output") {
      auto v = value();
      if (!v) return fail(a + " needs a file name");
      if (output) *output = *v;
    } else if (a == "--caption") {
      auto v = value();
      // The first '=' splits: "A=b=c" gives name "A" and text "b=c". A missing value or '=' yields
      // -1 and an empty name 0, all refused below; empty text is accepted.
      const qsizetype eq = v ? v->indexOf('=') : -1;
      if (eq <= 0) return fail("--caption needs NAME=TEXT");
      o.captions.insert(v->left(eq), v->mid(eq + 1));
    } else if (a == "--names") {
      o.namesAsCaptions = true;
    } else if (a == "--shape") {
      o.applyShape = true;
    } else if (a.startsWith('-')) {
      return fail("unknown option " + a);
    } else if (o.skinFile.isEmpty()) {
      o.skinFile = a;
    } else {
      return fail("more than one skin file");
    }
  }
  if (o.skinFile.isEmpty()) return fail("no skin file given");
  if (!skinsGiven) {
    o.skinsFolder = GetSkinsFolder();
    // A skin file given by its own path: its folder serves as the skins folder.
    const QFileInfo direct(o.skinFile);
    // The default folder is tried first. Otherwise "my/a.skin" becomes the absolute folder of "my"
    // plus "a.skin".
    if (!QFileInfo(o.skinsFolder + o.skinFile).isFile() && direct.isFile()) {
      o.skinsFolder = WithTrailingSlash(direct.absolutePath());
      o.skinFile = direct.fileName();
    }
  }
  return o;
}

}  // namespace q905
