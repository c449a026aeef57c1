#include "repo/PathEscapes.h"

#include <QRegularExpression>

namespace q905::test {

namespace {

// Built from parts, so this file does not name what it looks for.
const QString kBesideFolder = QStringLiteral(".") + QStringLiteral("./shared");

// An anchor for the source root or for the file's own folder, followed by
// one or more "/.." steps that end the path or go on into a folder.
const QRegularExpression& Climb() {
  static const QRegularExpression re(QStringLiteral(
      "(?:(?<root>\\$\\{(?:PROJECT|CMAKE)_SOURCE_DIR\\}|\\$(?:root\\b|\\{root\\})|\\bQ905_SOURCE_DIR\\s*\")"
      "|(?<own>\\$\\{CMAKE_CURRENT_(?:SOURCE|LIST)_DIR\\}|\\$\\(dirname \"?\\$0\"?\\)))"
      "\"?(?<steps>(?:/\\.\\.)+)(?=[/\"'\\s)]|$)"));
  return re;
}

}  // namespace

QString FindPathEscape(const QString& file, const QString& line) {
  if (line.contains(kBesideFolder)) return QStringLiteral("names the folder beside the repository");
  const int depth = static_cast<int>(file.count(QLatin1Char('/')));
  QRegularExpressionMatchIterator it = Climb().globalMatch(line);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const int steps = static_cast<int>(m.captured(QStringLiteral("steps")).size() / 3);
    const bool fromRoot = !m.captured(QStringLiteral("root")).isEmpty();
    if (fromRoot || steps > depth)
      return QStringLiteral("%1 climbs %2 folder(s) up, above the repository root").arg(m.captured(0)).arg(steps);
  }
  return {};
}

}  // namespace q905::test
