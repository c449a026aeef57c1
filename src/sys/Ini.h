#pragma once
// INI files with the Windows profile-file rules: section and key names are
// compared without regard to case, blanks around names and values are
// trimmed, a value wrapped in one pair of matching quotes loses them, lines
// starting with ';' are comments, the first matching section and key win.
// The files are ANSI text: names and values are read as UTF-8, but writing
// keeps every line it does not change byte for byte (line ends and a byte
// order mark included) and replaces the file atomically; new text is UTF-8.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace q905 {

class IniDocument {
 public:
  // Reads a file (a regular one of at most 1 MB); any other gives an empty
  // document and false.
  bool Load(const QString& path);
  void Parse(const QByteArray& bytes);

  // The value of the first matching key of the first matching section.
  std::optional<QString> Value(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;

  QStringList Sections() const;
  // Keys of the first matching section in file order, duplicates included.
  QStringList Keys(const QString& section) const;
  // (key, value) pairs of the first matching section in file order.
  std::vector<std::pair<QString, QString>> Entries(const QString& section) const;

  // Updates the first matching key in place, or appends it to the first
  // matching section, or appends the section at the end.
  void SetValue(const QString& section, const QString& key, const QString& value);

  QByteArray Serialize() const;
  // Writes the document by atomic replacement; the folder must exist.
  bool Save(const QString& path) const;

 private:
  struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    QByteArray raw;  // the line's bytes as they stood, without its line end
    QByteArray end;  // its line end; empty only for a last line without one
    QString name;    // section name or key, trimmed
    QString value;   // entry value, trimmed and unquoted
  };
  Line NewLine(const QString& text) const;
  int FindSection(const QString& section) const;  // index of the header line, or -1
  int SectionEnd(int header) const;               // index past the section's last line
  int FindEntry(int header, const QString& key) const;

  std::vector<Line> lines_;
  QByteArray lineEnd_ = QByteArrayLiteral("\n");  // for new lines: the first line's
  bool byteOrderMark_ = false;
};

// One-shot helpers over a file path.
QString ReadIniString(const QString& file, const QString& section, const QString& key, const QString& def = {});
bool WriteIniString(const QString& file, const QString& section, const QString& key, const QString& value);

// Decimal, or with hex four upper-case hexadecimal digits ("%04X"); reading
// hex text converts it with a "0x" prefix. The default is returned when the
// file does not exist, the key is empty or the text is not a number.
int ReadIniInteger(const QString& file, const QString& section, const QString& key, int def, bool hex = false);
bool WriteIniInteger(const QString& file, const QString& section, const QString& key, int value, bool hex = false);

}  // namespace q905
