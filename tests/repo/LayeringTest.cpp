// The include rules of src/layers.txt hold for every source file in src.
#include "repo/LayerRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace q905::test {
namespace {

// An absolute path from the build, so the tests do not depend on the working directory. It ends in
// a slash, so file names can be appended directly.
const QString kSrc = QStringLiteral(Q905_SOURCE_DIR "/src/");

// The common ones, for a Qt whose header folder is not where CMake said.
const char* const kCommonWidgetsHeaders[] = {
    "QApplication", "QCheckBox",  "QComboBox",   "QDialog",         "QFileDialog", "QFrame",
    "QLabel",       "QLineEdit",  "QListWidget", "QMainWindow",     "QMenu",       "QMessageBox",
    "QPushButton",  "QScrollBar", "QStyle",      "QSystemTrayIcon", "QToolTip",    "QWidget",
};

// Joins the fixed list with the installed module's headers; names in both count once. If the
// folder does not exist, its listing is empty and the fixed list still works.
QSet<QString> WidgetsHeaders() {
  QSet<QString> names;
  for (const char* name : kCommonWidgetsHeaders) names.insert(QString::fromLatin1(name));
  // The module's own list: its class headers are the names without ".h".
  const QDir dir(QStringLiteral(Q905_QT_WIDGETS_HEADERS));
  // The dot test drops files such as "qwidget.h" and keeps forwarding headers such as "QWidget",
  // the form used in include lines.
  for (const QString& name : dir.entryList(QDir::Files))
    if (name.startsWith(QLatin1Char('Q')) && !name.contains(QLatin1Char('.'))) names.insert(name);
  return names;
}

QSet<QString> SubFolders() {
  QSet<QString> subs;
  QDirIterator it(kSrc, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relative = QDir(kSrc).relativeFilePath(it.next());
    // One slash means exactly two levels: "skin/widget" is kept, while "skin" and anything deeper
    // are not.
    if (relative.count(QLatin1Char('/')) == 1) subs.insert(relative);
  }
  return subs;
}

// On failure the result is nullopt and *error tells why, either from here or from Parse, so error
// must not be null. The rules are ready for checks only after both setters have run, as the table
// text holds neither set.
std::optional<LayerRules> LoadRules(QString* error) {
  QFile file(kSrc + QStringLiteral("layers.txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("src/layers.txt cannot be read");
    return std::nullopt;
  }
  auto rules = LayerRules::Parse(QString::fromUtf8(file.readAll()), error);
  if (rules) {
    rules->SetSubFolders(SubFolders());
    rules->SetWidgetsHeaders(WidgetsHeaders());
  }
  return rules;
}

// The rules checked against the table as it is: each case is a fault the
// layering exists to keep out, or a use it must keep allowing.
struct Case {
  // The including folder below src, without a file name.
  const char* from;
  const char* include;  // "x/Y.h" for a local include, "<Y>" for a system one
  bool allowed;
};
// Several cases form pairs that fix a direction: skin/widget may include skin, but skin may not
// include skin/widget. The last two separate a header named without a folder, which is allowed,
// from one in an unknown folder, which is refused.
constexpr Case kCases[] = {
    {"sys", "device/HidController.h", false},
    {"device", "sys/Ini.h", true},
    {"device", "keyboard/KeyboardModel.h", false},
    {"text", "skin/Skin.h", false},
    {"skin", "text/Texts.h", true},
    {"emulator", "device/HidController.h", true},
    {"emulator", "platform/HidrawDevice.h", false},
    {"keyboard", "macro/MacroRecord.h", true},
    {"macro", "keyboard/ProfileRecord.h", false},
    {"keyboard", "emulator/EmulatedKeyboard.h", false},
    {"app", "cli/CliSession.h", true},
    {"cli", "keyboard/KeyboardModel.h", true},
    {"skin", "skin/widget/WidgetSkin.h", false},
    {"keyboard", "skin/widget/WidgetSkin.h", false},
    {"cli", "sys/gui/GuiHelpers.h", false},
    {"skin/widget", "skin/Skin.h", true},
    {"skin/widget", "sys/gui/GuiHelpers.h", true},
    {"skin/widget", "text/Texts.h", true},
    {"skin/widget", "keyboard/KeyMap.h", false},
    {"app", "skin/widget/WidgetSkin.h", true},
    {"controls", "sys/gui/GuiHelpers.h", true},
    {"keyboard", "<QWidget>", false},
    {"cli", "<QApplication>", false},
    {"skin", "<QtWidgets/QLabel>", false},
    {"sys", "<QtWidgets>", false},
    {"skin", "<QPainter>", true},
    {"sys/gui", "<QFileDialog>", true},
    {"controls", "<QWidget>", true},
    {"app", "<QMenu>", true},
    {"keyboard", "Local.h", true},
    {"keyboard", "nowhere/X.h", false},
};

TEST(Layering, TableKeepsOutWhatTheLayersForbid) {
  QString error;
  const auto rules = LoadRules(&error);
  ASSERT_TRUE(rules) << error.toStdString();
  for (const Case& c : kCases) {
    const QString include = QString::fromLatin1(c.include);
    const QString from = QString::fromLatin1(c.from);
    // The brackets only choose the check and are cut off before it: "<QWidget>" has 9 characters,
    // and mid(1, 7) leaves "QWidget".
    const QString broken = include.startsWith(QLatin1Char('<'))
                               ? rules->CheckSystem(from, include.mid(1, include.size() - 2))
                               : rules->CheckLocal(from, include);
    // An empty answer means allowed. When a forbidden include gets through, the message therefore
    // ends without a rule text.
    EXPECT_EQ(broken.isEmpty(), c.allowed) << c.from << " including " << c.include << ": " << broken.toStdString();
  }
}

// The third table gives widgets to a folder that has no line, and the fourth has no colon.
TEST(Layering, MalformedTablesAreRefused) {
  const char* const bad[] = {
      "sys:\ndevice: sys\ndevice: sys\n",  // a folder twice
      "sys:\ndevice: sus\n",               // a misspelt folder
      "sys:\nwidgets: ap\n",
      "just words\n",
  };
  for (const char* text : bad) {
    // Fresh for each table, so a message left by an earlier one cannot satisfy the check below.
    QString error;
    EXPECT_FALSE(LayerRules::Parse(QString::fromLatin1(text), &error)) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
  }
}

// Looks at the top level only. A new folder in src needs a line in the table before this passes,
// even if it includes nothing yet.
TEST(Layering, EverySourceFolderHasALine) {
  QString error;
  const auto rules = LoadRules(&error);
  ASSERT_TRUE(rules) << error.toStdString();
  for (const QString& folder : QDir(kSrc).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    EXPECT_TRUE(rules->Folders().contains(folder))
        << "src/" << folder.toStdString() << " has no line in src/layers.txt";
}

TEST(Layering, EveryIncludeInSrcKeepsTheTable) {
  QString error;
  const auto rules = LoadRules(&error);
  ASSERT_TRUE(rules) << error.toStdString();
  // Captures the opening delimiter, which chooses the check, and then the path. The # must come
  // first on the line apart from blanks, so an include behind // is skipped.
  const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*([\"<])([^\">]+)[\">]"));

  int files = 0;
  QDirIterator it(kSrc, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(kSrc).relativeFilePath(path);
    // For "skin/widget/WidgetSkin.h" this is "skin/widget", the form in which the rules expect the
    // including folder.
    const QString from = QFileInfo(relative).path();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      const QRegularExpressionMatch m = includeLine.match(lines[i]);
      if (!m.hasMatch()) continue;
      const QString broken = m.captured(1) == QLatin1String("<") ? rules->CheckSystem(from, m.captured(2))
                                                                 : rules->CheckLocal(from, m.captured(2));
      // Goes on after a fault, so one run lists every forbidden include with its file and line,
      // counted from 1.
      EXPECT_TRUE(broken.isEmpty()) << "src/" << relative.toStdString() << ":" << i + 1 << ": "
                                    << lines[i].trimmed().toStdString() << ": " << broken.toStdString();
    }
  }
  // Without this a wrong source path would pass, since the loop would find no file and so no
  // fault.
  EXPECT_GT(files, 50) << "the sources were not found in " << kSrc.toStdString();
}

}  // namespace
}  // namespace q905::test
