// The font source over Qt's font database; the only Qt Gui user of src/text.
#include "text/UiFont.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace q905 {
namespace {

// Qt's font database needs a QGuiApplication; q905ctl and core tests run without one.
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

class QtFontSource final : public FontSource {
 public:
  QStringList Families() override { return HaveGui() ? QFontDatabase::families() : QStringList{}; }
  int AddFontFile(const QString& path) override { return HaveGui() ? QFontDatabase::addApplicationFont(path) : -1; }
  void RemoveFont(int id) override {
    if (HaveGui()) QFontDatabase::removeApplicationFont(id);
  }
};

}  // namespace

FontSource& QtFontDatabaseSource() {
  static QtFontSource source;
  return source;
}

}  // namespace q905
