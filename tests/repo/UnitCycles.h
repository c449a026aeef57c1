#pragma once
// The source files of a folder as units (a header and its .cpp are one) and
// the units each one includes from the same folder; a cycle among them is a
// pair of files, or a ring, that cannot be understood one without the other.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace q905::test {

using UnitGraph = QMap<QString, QSet<QString>>;

// Every cycle of the graph, each as its units in sorted order.
QList<QStringList> FindUnitCycles(const UnitGraph& graph);

// The graph of the source tree under root: a unit "folder/Name" includes
// "folder/Other" when Name.h or Name.cpp includes "folder/Other.h".
UnitGraph SourceUnitGraph(const QString& root);

}  // namespace q905::test
