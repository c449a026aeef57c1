/*
 * Turns a source tree into a graph of units and finds the groups of units that include each other
 * in a circle. A header and a source file with the same folder and base name form one unit.
 * SourceUnitGraph keeps only includes within one folder, and its result has the form that
 * FindUnitCycles takes.
 */
#include "repo/UnitCycles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace q905::test {

QList<QStringList> FindUnitCycles(const UnitGraph& graph) {
  // Tarjan's strongly connected components; a component of more than one
  // unit, or a unit that includes itself, is a cycle.
  QMap<QString, int> index, low;
  QStringList stack;
  QSet<QString> onStack;
  QList<QStringList> cycles;
  int next = 0;
  std::function<void(const QString&)> visit = [&](const QString& unit) {
    index[unit] = low[unit] = next++;
    stack << unit;
    onStack.insert(unit);
    for (const QString& used : graph.value(unit)) {
      if (!index.contains(used)) {
        visit(used);
        low[unit] = std::min(low[unit], low[used]);
      } else if (onStack.contains(used)) {
        // Example: A uses B and B uses A. A gets index 0 and B 1; B finds A on the stack, so its
        // low becomes 0 and it stays there until A takes both off as one cycle. A unit already off
        // the stack belongs to a finished component and must not lower the value.
        low[unit] = std::min(low[unit], index[used]);
      }
    }
    if (low[unit] != index[unit]) return;
    QStringList component;
    QString member;
    do {
      member = stack.takeLast();
      onStack.remove(member);
      component << member;
    } while (member != unit);
    if (component.size() > 1 || graph.value(unit).contains(unit)) {
      component.sort();
      cycles << component;
    }
  };
  for (auto it = graph.begin(); it != graph.end(); ++it)
    if (!index.contains(it.key())) visit(it.key());
  return cycles;
}

UnitGraph SourceUnitGraph(const QString& root) {
  const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\\.h\""),
                                       QRegularExpression::MultilineOption);
  UnitGraph graph;
  QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(root).relativeFilePath(path);
    const QString folder = QFileInfo(relative).path();
    const QString unit = folder + QLatin1Char('/') + QFileInfo(relative).completeBaseName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Creates the entry even when the unit includes nothing.
    graph[unit];
    auto matches = includeLine.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
      const QString included = matches.next().captured(1);
      // A source file includes its own header, which would otherwise count as a cycle of one unit.
      if (QFileInfo(included).path() == folder && included != unit) graph[unit].insert(included);
    }
  }
  return graph;
}

}  // namespace q905::test
