#pragma once
// The item names each window of the program looks up in its skin, written
// down from the windows' own definitions independently of the skin sources,
// so a source that misses or misspells a name fails the test.

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace q905::test {

struct WindowNames {
  QString skinFile;    // relative to the skins folder
  QString source;      // its source below skins-src
  QStringList names;   // every name the window uses
  QStringList absent;  // names the skin must not have
};

const std::vector<WindowNames>& ProgramWindows();
// Names the skin file in test output instead of dumping the bytes.
inline void PrintTo(const WindowNames& w, std::ostream* os) { *os << w.skinFile.toStdString(); }
QStringList KeyNameTable();  // the 126 key names in table order

}  // namespace q905::test
