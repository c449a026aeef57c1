/*
 * Holds an INI file as a list of lines, so that changing one value leaves the bytes of the others
 * alone. Parsing keeps each line's bytes and line end beside the decoded name and value; lookups
 * use the decoded half, while serializing joins the byte half again. Edits therefore have to
 * update both halves of a line. A section is no object of its own, just the run of lines from its
 * header to the next one. The free functions at the end load the file anew on each call, so they
 * share no state.
 */
#include "sys/Ini.h"

#include "sys/AtomicFile.h"
#include "sys/RegularFile.h"

namespace q905 {
namespace {

// The program's INI files are a few hundred bytes; a skin file a few kilobytes.
constexpr qint64 MaxIniFileSize = 1 << 20;

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A value wrapped in one pair of matching quotes loses them.
QString Unquote(const QString& value) {
  // The size check keeps a lone quote character, which is both first and last, as it is, and
  // guards front() against an empty text.
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == u'"' || first == u'\'') && value.back() == first) return value.mid(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool IniDocument::Load(const QString& path) {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxIniFileSize);
  // Parsing runs after a failed read too, so the lines of an earlier load don't linger.
  Parse(bytes.value_or(QByteArray()));
  return bytes.has_value();
}

void IniDocument::Parse(const QByteArray& bytes) {
  lines_.clear();
  lineEnd_ = QByteArrayLiteral("\n");
  QByteArrayView data(bytes);
  // The mark is taken off before the lines are split; left on, it would hide the '[' of a header
  // on the first line.
  byteOrderMark_ = data.startsWith("\xEF\xBB\xBF");
  if (byteOrderMark_) data = data.sliced(3);

  bool firstLine = true;
  qsizetype pos = 0;
  while (pos < data.size()) {
    qsizetype end = data.indexOf('\n', pos);
    // For "a=1\r\nb=2" the first pass finds end 4 and next 5; the second finds no '\n', so both
    // become 8 and the line end stays empty.
    const qsizetype next = end < 0 ? data.size() : end + 1;
    if (end < 0) end = data.size();
    QByteArrayView rawBytes = data.sliced(pos, end - pos);
    Line line;
    line.end = data.sliced(end, next - end).toByteArray();
    // The '\r' moves from the text to the line end, so that raw followed by end still gives the
    // original bytes.
    if (rawBytes.endsWith('\r')) {
      rawBytes.chop(1);
      line.end.prepend('\r');
      if (firstLine) lineEnd_ = QByteArrayLiteral("\r\n");
    }
    firstLine = false;
    pos = next;

    line.raw = rawBytes.toByteArray();
    const QString text = QString::fromUtf8(rawBytes).trimmed();
    if (text.startsWith(u'[')) {
      const qsizetype close = text.indexOf(u']');
      line.kind = Line::Section;
      // A header without its ']' still counts: "[Main" names the section Main. Text after the ']'
      // stays in raw alone.
      line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    } else if (!text.isEmpty() && !text.startsWith(u';')) {
      line.kind = Line::Entry;
      const qsizetype eq = text.indexOf(u'=');
      if (eq < 0) {
        // A line without '=' is a key with an empty value, so looking it up gives an empty text
        // and not the default.
        line.name = text;
      } else {
        line.name = text.left(eq).trimmed();
        // Only the first '=' splits, so "a=b=c" has the value "b=c". Trimming comes before
        // unquoting, which keeps blanks inside the quotes.
        line.value = Unquote(text.mid(eq + 1).trimmed());
      }
    }
    lines_.push_back(std::move(line));
  }
}

int IniDocument::FindSection(const QString& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && SameName(lines_[i].name, section)) return static_cast<int>(i);
  return -1;
}

int IniDocument::SectionEnd(int header) const {
  // Expects a valid header index; callers deal with -1 from FindSection first.
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
  return static_cast<int>(i);
}

int IniDocument::FindEntry(int header, const QString& key) const {
  const int end = SectionEnd(header);
  // The search starts below a header, so entries ahead of the first section are never found.
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::Entry && SameName(lines_[i].name, key)) return i;
  return -1;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  if (header < 0) return std::nullopt;
  const int entry = FindEntry(header, key);
  if (entry < 0) return std::nullopt;
  return lines_[entry].value;
}

QString IniDocument::ReadString(const QString& section, const QString& key, const QString& def) const {
  return Value(section, key).value_or(def);
}

QStringList IniDocument::Sections() const {
  QStringList names;
  for (const Line& line : lines_)
    if (line.kind == Line::Section) names << line.name;
  return names;
}

std::vector<std::pair<QString, QString>> IniDocument::Entries(const QString& section) const {
  std::vector<std::pair<QString, QString>> entries;
  const int header = FindSection(section);
  if (header < 0) return entries;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::Entry) entries.emplace_back(lines_[i].name, lines_[i].value);
  return entries;
}

QStringList IniDocument::Keys(const QString& section) const {
  QStringList keys;
  for (const auto& entry : Entries(section)) keys << entry.first;
  return keys;
}

IniDocument::Line IniDocument::NewLine(const QString& text) const {
  Line line;
  line.raw = text.toUtf8();
  line.end = lineEnd_;
  return line;
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  // NewLine leaves the kind at Other; kind, name and value are filled in here so that later
  // lookups find the entry without parsing again.
  Line entry = NewLine(key.trimmed() + u'=' + value);
  entry.kind = Line::Entry;
  entry.name = key.trimmed();
  entry.value = value;

  const int header = FindSection(section);
  if (header < 0) {
    // A blank line sets the new section apart, unless the document is empty or already ends in
    // one.
    if (!lines_.empty() && !lines_.back().raw.trimmed().isEmpty()) lines_.push_back(NewLine({}));
    Line sectionLine = NewLine(u'[' + section.trimmed() + u']');
    sectionLine.kind = Line::Section;
    sectionLine.name = section.trimmed();
    lines_.push_back(std::move(sectionLine));
    lines_.push_back(std::move(entry));
    return;
  }
  const int existing = FindEntry(header, key);
  if (existing >= 0) {
    Line& line = lines_[existing];
    // The key's own bytes, as the file spells it, and its own line end.
    const qsizetype eq = line.raw.indexOf('=');
    // Works on bytes, so a key that isn't valid UTF-8 survives. Blanks around the '=' go: "Speed =
    // 5" set to 7 becomes "Speed=7".
    line.raw = (eq < 0 ? line.raw : line.raw.left(eq)).trimmed() + '=' + value.toUtf8();
    line.value = value;
    return;
  }
  // Append after the section's last non-blank line, so blank lines that
  // separate it from the next section stay where they are.
  int insertAt = SectionEnd(header);
  while (insertAt - 1 > header && lines_[insertAt - 1].raw.trimmed().isEmpty()) --insertAt;
  // With a header at 0, an entry at 1, a blank line at 2 and the next header at 3, insertAt drops
  // from 3 to 2.
  lines_.insert(lines_.begin() + insertAt, std::move(entry));
}

QByteArray IniDocument::Serialize() const {
  QByteArray bytes = byteOrderMark_ ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    bytes += line.raw;
    // A last line without its line end gets one when lines follow it now.
    const bool last = i + 1 == lines_.size();
    // Without this, an entry appended after an unterminated last line would run on in that same
    // line.
    bytes += (last || line.end.endsWith('\n')) ? line.end : lineEnd_;
  }
  return bytes;
}

bool IniDocument::Save(const QString& path) const { return WriteFileAtomically(path, Serialize()); }

QString ReadIniString(const QString& file, const QString& section, const QString& key, const QString& def) {
  IniDocument doc;
  doc.Load(file);
  return doc.ReadString(section, key, def);
}

bool WriteIniString(const QString& file, const QString& section, const QString& key, const QString& value) {
  IniDocument doc;
  // The result isn't needed: a missing file leaves an empty document, to which SetValue adds the
  // section and key.
  doc.Load(file);
  doc.SetValue(section, key, value);
  return doc.Save(file);
}

int ReadIniInteger(const QString& file, const QString& section, const QString& key, int def, bool hex) {
  IniDocument doc;
  if (!doc.Load(file)) return def;
  const QString text = doc.ReadString(section, key);
  if (text.isEmpty()) return def;
  bool ok = false;
  int value = 0;
  if (hex) {
    // Parsed wider than int so that all 32-bit patterns fit: "FFFFFFFF" reads as -1, which toInt
    // would reject. Signs and anything above 32 bits give the default.
    const qlonglong wide = text.toLongLong(&ok, 16);
    ok = ok && !text.startsWith(u'-') && !text.startsWith(u'+') && wide <= 0xFFFFFFFFLL;
    value = static_cast<int>(static_cast<uint32_t>(wide));
  } else {
    value = text.toInt(&ok, 10);
  }
  return ok ? value : def;
}

bool WriteIniInteger(const QString& file, const QString& section, const QString& key, int value, bool hex) {
  // Four digits are the minimum, not a limit: 10 gives "000A" and -1 gives "FFFFFFFF", which
  // ReadIniInteger turns back into -1.
  const QString text = hex ? QStringLiteral("%1").arg(static_cast<uint32_t>(value), 4, 16, QLatin1Char('0')).toUpper()
                           : QString::number(value);
  return WriteIniString(file, section, key, text);
}

}  // namespace q905
