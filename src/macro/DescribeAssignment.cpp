#include "macro/DescribeAssignment.h"

#include "sys/KeyNames.h"
#include "text/Texts.h"

#include <QStringList>

namespace q905 {

namespace {

// A word without a usage code, or an empty lookup, gives an empty name.
QString NameOfEventKey(uint16_t word, const KeyNameLookup& keyName) {
  const uint16_t usage = EventKeyUsage(word);
  return usage != 0 && keyName ? keyName(usage) : QString();
}
}  // namespace

QString ProgramText(int index) { return GetText(index); }

QString ProgramKeyName(uint16_t usage) { return GetKeyNameByUsage(usage).name; }

QString DescribeAssignment(int mode, const MacroRecord& assignment, const TextLookup& text,
                           const KeyNameLookup& keyName) {
  const ActionImage& image = assignment.image;
  switch (mode) {
    case DialogMacroManagement:
    case DialogMacroSelect: return assignment.Name();
    case DialogMouseFire: {
      TextId index = TextId::LbClick;
      if (image.eventCount != 0) {
        const uint16_t first = image.Event(0);
        if (first & 0x02)
          index = TextId::RbClick;
        else if (first & 0x04)
          index = TextId::MbClick;
      }
      return text ? text(TextIndex(index)) : QString();
    }
    case DialogKeyboardFire: return image.eventCount == 0 ? QString() : NameOfEventKey(image.Event(0), keyName);
    case DialogKeyCombination: {
      const MacroHeader& h = assignment.header;
      QStringList parts;
      if (h.comboNone == 0) {
        if (h.comboCtrl == 1) parts << QStringLiteral("Ctrl");
        if (h.comboShift == 1) parts << QStringLiteral("Shift");
        if (h.comboAlt == 1) parts << QStringLiteral("Alt");
        if (h.comboWin == 1) parts << QStringLiteral("Win");
      }
      QString result = parts.join(QLatin1Char('+'));
      const QString key = NameOfEventKey(image.Event(4), keyName);
      if (!key.isEmpty()) {
        if (!result.isEmpty()) result += QLatin1Char('+');
        result += key;
      }
      return result;
    }
    default: return QString();
  }
}

}  // namespace q905
