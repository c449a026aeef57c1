/*
 * Parses a table of "folder: folders..." lines and judges single includes against it. Parse
 * refuses a malformed table with a line number in the error; the checks return an empty string for
 * an allowed include and otherwise the broken rule as text. The checks also need the sub-folders
 * and Widgets headers from the two setters: until those are set, no sub-library is recognised and
 * only QtWidgets itself and names below it count as Widgets headers. A sub-folder without a line
 * of its own is judged by its parent's line.
 */
#include "repo/LayerRules.h"

#include <QRegularExpression>

namespace q905::test {

namespace {
// This key is no folder. Its line lists who may use Qt Widgets and is kept out of allowed_, so
// Folders() does not return it.
const QString kWidgetsKey = QStringLiteral("widgets");
const QString kEverything = QStringLiteral("*");

QString TopOf(const QString& path) { return path.section(QLatin1Char('/'), 0, 0); }
}  // namespace

std::optional<LayerRules> LayerRules::Parse(const QString& text, QString* error) {
  LayerRules rules;
  QStringList widgets;
  QMap<QString, int> lineOf;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // A # starts a comment anywhere in a line, so a line holding only a comment becomes empty and
    // is skipped.
    if (const int hash = line.indexOf(QLatin1Char('#')); hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (line.isEmpty()) continue;
    const int colon = line.indexOf(QLatin1Char(':'));
    const QString key = line.left(colon).trimmed();
    // A colon at -1 means there is none and at 0 that the key is empty; both are refused, as is a
    // key of several words.
    if (colon <= 0 || key.contains(QLatin1Char(' '))) {
      *error = QStringLiteral("line %1: expected \"folder: folders...\"").arg(i + 1);
      return std::nullopt;
    }
    if (lineOf.contains(key)) {
      *error = QStringLiteral("line %1: '%2' already has line %3").arg(i + 1).arg(key).arg(lineOf[key]);
      return std::nullopt;
    }
    lineOf.insert(key, i + 1);
    const QStringList values =
        line.mid(colon + 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // A folder with nothing after the colon is stored with an empty list: it is known, but may
    // include only its own folder.
    if (key == kWidgetsKey)
      widgets = values;
    else
      rules.allowed_.insert(key, values);
  }
  // Every folder named must have a line of its own, so a misspelt name
  // fails here instead of quietly allowing nothing.
  for (auto it = lineOf.cbegin(); it != lineOf.cend(); ++it) {
    // Checked after the whole table is read, since a line may name a folder whose own line comes
    // later. The key is in allowed_ already, so operator[] adds nothing.
    const QStringList& values = it.key() == kWidgetsKey ? widgets : rules.allowed_[it.key()];
    for (const QString& value : values) {
      if (value == kEverything || rules.allowed_.contains(value)) continue;
      *error = QStringLiteral("line %1: '%2' has no line of its own").arg(it.value()).arg(value);
      return std::nullopt;
    }
  }
  rules.widgetsLine_ = widgets;
  return rules;
}

QString LayerRules::CheckLocal(const QString& from, const QString& included) const {
  if (!included.contains(QLatin1Char('/'))) return {};  // beside the including file
  const QString top = TopOf(included);
  if (!allowed_.contains(top)) return QStringLiteral("'%1' is no folder of the table").arg(top);
  if (!MayInclude(from, top)) return QStringLiteral("%1 may not include %2 (%3)").arg(from, top, RuleText(from));
  // Needed after MayInclude, which lets a folder include anything under its own top folder. "skin"
  // including "skin/widget/WidgetSkin.h" passes there and is stopped here unless the widgets line
  // names skin.
  const QString sub = SubFolderOf(included);
  if (!sub.isEmpty() && !MayUseWidgets(from))
    return QStringLiteral("%1 is a Widgets sub-library; only sub-libraries and the widgets line (%2) include it")
        .arg(sub, widgetsLine_.join(QLatin1Char(' ')));
  return {};
}

QString LayerRules::CheckSystem(const QString& from, const QString& header) const {
  const bool widgets = header == QLatin1String("QtWidgets") || header.startsWith(QLatin1String("QtWidgets/")) ||
                       widgetsHeaders_.contains(header);
  if (!widgets || MayUseWidgets(from)) return {};
  return QStringLiteral("<%1> is a Qt Widgets header; only sub-libraries and the widgets line (%2) include it")
      .arg(header, widgetsLine_.join(QLatin1Char(' ')));
}

QString LayerRules::SubFolderOf(const QString& path) const {
  const QStringList parts = path.split(QLatin1Char('/'));
  // "skin/widget/WidgetSkin.h" has three parts and gives "skin/widget"; "skin/Skin.h" has two and
  // lies in the parent itself.
  if (parts.size() < 3) return {};
  const QString sub = parts[0] + QLatin1Char('/') + parts[1];
  return subFolders_.contains(sub) ? sub : QString();
}

bool LayerRules::MayUseWidgets(const QString& from) const {
  // A slash means the including file is in a sub-folder, and those may use Widgets without being
  // listed.
  return from.contains(QLatin1Char('/')) || widgetsLine_.contains(from);
}

bool LayerRules::MayInclude(const QString& from, const QString& top) const {
  // A sub-folder may include its parent and what its parent may.
  if (top == TopOf(from)) return true;
  // A sub-folder's own line replaces its parent's; the two lists are not joined.
  const QStringList list = allowed_.contains(from) ? allowed_[from] : allowed_.value(TopOf(from));
  return list.contains(kEverything) || list.contains(top);
}

QString LayerRules::RuleText(const QString& from) const {
  // The same choice of line as in MayInclude, so the message quotes the rule that was applied.
  const QString key = allowed_.contains(from) ? from : TopOf(from);
  return QStringLiteral("%1: %2").arg(key, allowed_.value(key).join(QLatin1Char(' ')));
}

}  // namespace q905::test
