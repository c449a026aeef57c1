/*
 * Turns the text of one skin source into a SourceWindow or a single error message. Each line is
 * split into fields and handed to a directive handler, which fills the window and stops the run at
 * the first failure. Lines are read top to bottom with shared state: the unit, the gap and the pen
 * set by earlier lines decide where later ones land, so a unit directive must precede the lengths
 * that use it. Positions are stored as plain pixels, so a later change of unit leaves earlier
 * entries alone.
 */
#include "Source.h"

#include <QFile>

#include <cmath>
#include <sstream>

namespace q905::skingen {

std::string SourceItem::Get(const std::string& key, const std::string& def) const {
  auto it = options.find(key);
  return it == options.end() ? def : it->second;
}

// Falls back to def for a missing key, text that starts with no number, or a value too large for
// int. Trailing text is ignored, so "12px" gives 12.
int SourceItem::GetInt(const std::string& key, int def) const {
  auto it = options.find(key);
  if (it == options.end()) return def;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return def;
  }
}

namespace {

// Splits one line into fields; quoted fields keep their blanks.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only a '#' at the start of a field begins a comment; inside an unquoted field, as in a#b, it
    // is kept as text.
    if (c == '#') break;
    std::string field;
    if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unterminated quote";
        return false;
      }
      field = line.substr(i + 1, end - i - 1);
      i = end + 1;
      // A quoted value may follow "key=" directly: key="a b".
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        // Quotes inside a field are removed and their content joined on, so text="a b" becomes the
        // one field text=a b. There is no escape for a quote character.
        if (line[i] == '"') {
          size_t end = line.find('"', i + 1);
          if (end == std::string::npos) {
            error = "unterminated quote";
            return false;
          }
          field += line.substr(i + 1, end - i - 1);
          i = end + 1;
          continue;
        }
        field += line[i++];
      }
    }
    out.push_back(field);
  }
  return true;
}

struct Pen {
  int x = 0;
  int y = 0;
};

// Holds the state of one run. Handlers return false after storing a message, and Run turns that
// into a result with file name and line number.
class Parser {
 public:
  explicit Parser(std::string fileName) : fileName_(std::move(fileName)) { window_.sourceFile = fileName_; }

  ParseResult Run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      std::vector<std::string> f;
      std::string error;
      if (!Tokenize(line, f, error)) return Fail(error);
      if (f.empty()) continue;
      if (!Directive(f)) return Fail(error_);
    }
    // A source without a skin directive may omit its size, for instance one that holds only
    // extras. The check waits for the end because skin and size may come in either order.
    if (!window_.iniPath.empty() && (window_.width <= 0 || window_.height <= 0)) return Fail("skin without size");
    ParseResult r;
    r.window = window_;
    return r;
  }

 private:
  ParseResult Fail(const std::string& message) {
    ParseResult r;
    r.error = fileName_ + ":" + std::to_string(lineNo_) + ": " + message;
    return r;
  }

  // Returns false so that a handler can store the message and leave in one statement.
  bool Error(const std::string& message) {
    error_ = message;
    return false;
  }

  // A length: pixels, or units with an optional fraction ("1.25u").
  bool Length(const std::string& text, bool size, int& value, int& advance) {
    if (!text.empty() && text.back() == 'u') {
      if (unit_ <= 0) return Error("unit length before a unit directive");
      double k = 0;
      try {
        k = std::stod(text.substr(0, text.size() - 1));
      } catch (...) {
        return Error("bad length '" + text + "'");
      }
      // With unit 40 and gap 4, "1.25u" is 50 as a position; as a size it is 46 wide but still
      // advances 50, which leaves the gap before the next item.
      int whole = static_cast<int>(std::lround(k * unit_));
      value = size ? whole - gap_ : whole;
      advance = whole;
      return true;
    }
    try {
      size_t used = 0;
      value = std::stoi(text, &used);
      // stoi stops quietly at the first character it cannot use, so the count of characters read
      // is compared to reject "12px".
      if (used != text.size()) return Error("bad number '" + text + "'");
    } catch (...) {
      return Error("bad number '" + text + "'");
    }
    // A size in pixels also advances past the gap, so 46 with gap 4 moves the pen by 50, just like
    // "1.25u" at unit 40.
    advance = value + (size ? gap_ : 0);
    return true;
  }

  // Reads X Y W H from field at onwards. Only "~" for X sets flowed and so lets the caller move
  // the pen; "~" for Y merely takes the pen's row.
  bool Rect(const std::vector<std::string>& f, size_t at, QRect& rect, int& advance, bool& flowed) {
    if (f.size() < at + 4) return Error("missing rectangle");
    int x = 0, y = 0, w = 0, h = 0, dummy = 0;
    flowed = false;
    if (f[at] == "~") {
      x = pen_.x;
      flowed = true;
    } else if (!Length(f[at], false, x, dummy)) {
      return false;
    }
    if (f[at + 1] == "~") {
      y = pen_.y;
    } else if (!Length(f[at + 1], false, y, dummy)) {
      return false;
    }
    if (!Length(f[at + 2], true, w, advance)) return false;
    if (!Length(f[at + 3], true, h, dummy)) return false;
    // A unit size can also end up here, when the gap is as large as the rounded length.
    if (w <= 0 || h <= 0) return Error("empty rectangle");
    rect = QRect(x, y, w, h);
    return true;
  }

  // Splits at the first '=', so legend== stores "=". A bare flag is stored as "1", which GetInt
  // reads as 1, and a repeated key keeps its last value.
  static void ReadOptions(const std::vector<std::string>& f, size_t from, Options& options) {
    for (size_t i = from; i < f.size(); ++i) {
      size_t eq = f[i].find('=');
      if (eq == std::string::npos)
        options[f[i]] = "1";
      else
        options[f[i].substr(0, eq)] = f[i].substr(eq + 1);
    }
  }

  // Accepts units as well, without taking off the gap: at unit 40, "10u" is 400.
  bool Int(const std::string& text, int& value) {
    int advance = 0;
    return Length(text, false, value, advance);
  }

  bool Directive(const std::vector<std::string>& f) {
    const std::string& d = f[0];
    if (d == "skin") {
      if (f.size() != 3) return Error("skin needs an INI path and a picture base");
      window_.iniPath = f[1];
      window_.pictureBase = f[2];
      return true;
    }
    if (d == "size") {
      if (f.size() != 3) return Error("size needs W H");
      return Int(f[1], window_.width) && Int(f[2], window_.height);
    }
    if (d == "shape") {
      if (f.size() >= 3 && f[1] == "rounded") return Int(f[2], window_.cornerRadius);
      if (f.size() == 2 && f[1] == "rect") return true;
      return Error("shape is 'rounded R' or 'rect'");
    }
    if (d == "chrome") {
      if (f.size() < 2) return Error("chrome needs a style");
      window_.chrome = f[1];
      if (f.size() >= 3) return Int(f[2], window_.titleHeight);
      return true;
    }
    if (d == "hide") {
      window_.hideKeepsItems = f.size() == 2 && f[1] == "keep";
      return true;
    }
    if (d == "unit") {
      if (f.size() != 3) return Error("unit needs U GAP");
      return Int(f[1], unit_) && Int(f[2], gap_);
    }
    if (d == "row") {
      if (f.size() != 3) return Error("row needs X Y");
      return Int(f[1], pen_.x) && Int(f[2], pen_.y);
    }
    if (d == "skip") {
      if (f.size() != 2) return Error("skip needs a length");
      int value = 0, advance = 0;
      if (!Length(f[1], false, value, advance)) return false;
      // The length is read as a position, so no gap is added: at unit 40, "0.5u" moves the pen by
      // 20.
      pen_.x += advance;
      return true;
    }
    if (d == "decor" || d == "item" || d == "extra") {
      SourceItem entry;
      entry.line = lineNo_;
      // The rectangle follows the look for decor, and the look and name for item and extra. All
      // three need the full X Y W H.
      size_t at = 2;
      if (f.size() < 2) return Error(d + " needs a look");
      entry.look = f[1];
      if (d != "decor") {
        if (f.size() < 3) return Error(d + " needs a name");
        entry.name = f[2];
        at = 3;
        if (entry.name.empty()) return Error("empty name");
        if (d == "item" && entry.name.find(',') != std::string::npos) return Error("item names cannot hold a comma");
      }
      int advance = 0;
      bool flowed = false;
      if (!Rect(f, at, entry.rect, advance, flowed)) return false;
      // The pen moves by width plus gap, and only once the rectangle has proved valid; an entry
      // with its own X leaves it in place.
      if (flowed) pen_.x += advance;
      ReadOptions(f, at + 4, entry.options);
      if (d == "decor")
        window_.decor.push_back(entry);
      else if (d == "item")
        window_.items.push_back(entry);
      else
        window_.extras.push_back(entry);
      return true;
    }
    return Error("unknown directive '" + d + "'");
  }

  std::string fileName_;
  SourceWindow window_;
  int lineNo_ = 0;
  int unit_ = 0;
  int gap_ = 0;
  Pen pen_;
  std::string error_;
};

}  // namespace

// Every call gets a fresh Parser, so unit, gap and pen never carry over from one source to the
// next.
ParseResult ParseSourceText(const std::string& text, const std::string& fileName) { return Parser(fileName).Run(text); }

ParseResult ParseSource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ParseResult r;
    r.error = path.toStdString() + ": cannot be read";
    return r;
  }
  return ParseSourceText(file.readAll().toStdString(), path.toStdString());
}

}  // namespace q905::skingen
