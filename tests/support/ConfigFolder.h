#pragma once
// A private configuration folder for the lifetime of the object; as a
// fixture member it comes before every object that reads the configuration.
#include "sys/Paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace q905::test {

class ConfigFolder {
 public:
  ConfigFolder() { SetConfigFolderOverride(Path()); }
  ~ConfigFolder() { SetConfigFolderOverride(QString()); }
  QString Path() const { return dir_.path() + QStringLiteral("/"); }
  QString File(const QString& name) const { return Path() + name; }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace q905::test
