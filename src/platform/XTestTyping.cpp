#include "platform/XTestTyping.h"

#include "device/KeyboardLimits.h"
#include "sys/EventPump.h"

#include <xkbcommon/xkbcommon.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace q905 {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct KeyboardFree {
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};
struct ModifiersFree {
  void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};

// An X error (a keycode another client changed meanwhile, say) must not end
// the process, as Xlib's default handler would; it makes the typing fail.
bool xErrorSeen = false;
int NoteXError(Display*, XErrorEvent*) {
  xErrorSeen = true;
  return 0;
}

class ScopedXErrorHandler {
 public:
  ScopedXErrorHandler() : previous_(XSetErrorHandler(NoteXError)) { xErrorSeen = false; }
  ~ScopedXErrorHandler() { XSetErrorHandler(previous_); }
  ScopedXErrorHandler(const ScopedXErrorHandler&) = delete;
  ScopedXErrorHandler& operator=(const ScopedXErrorHandler&) = delete;

 private:
  XErrorHandler previous_;
};

uint32_t KeysymOf(char32_t cp) {
  if (cp == '\t') return XK_Tab;
  if (cp == '\r') return XK_Return;
  if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) return cp;
  return 0x01000000u + cp;
}

bool IsKeypad(KeySym sym) { return sym >= XK_KP_Space && sym <= XK_KP_9; }

// The keysym the server produces for the key with these modifiers: the
// key type's map picks the level, as XKB does.
KeySym SymAt(XkbDescPtr xkb, KeyCode kc, int group, unsigned mods) {
  const int groups = XkbKeyNumGroups(xkb, kc);
  if (groups == 0) return NoSymbol;
  if (group >= groups) {
    const unsigned info = XkbKeyGroupInfo(xkb, kc);
    switch (XkbOutOfRangeGroupAction(info)) {
      case XkbRedirectIntoRange:
        group = XkbOutOfRangeGroupNumber(info);
        if (group >= groups) group = 0;
        break;
      case XkbClampIntoRange: group = groups - 1; break;
      default: group %= groups;
    }
  }
  const XkbKeyTypePtr type = XkbKeyKeyType(xkb, kc, group);
  const unsigned relevant = mods & type->mods.mask;
  int level = 0;
  for (int i = 0; i < type->map_count; ++i) {
    const XkbKTMapEntryRec& entry = type->map[i];
    if (entry.active && entry.mods.mask == relevant) {
      level = entry.level;
      break;
    }
  }
  if (level >= type->num_levels) return NoSymbol;
  return XkbKeySymEntry(xkb, kc, level, group);
}

// One press of a key, with Shift held or not.
struct Stroke {
  KeyCode keycode;
  bool shift;
};

// What each key of the current keymap types at its unshifted and shifted
// level, in the current group, with the locked modifiers as they are.
class KeymapIndex {
 public:
  KeymapIndex(XkbDescPtr xkb, int group, unsigned lockedMods, bool canShift) {
    for (const bool shift : {false, true}) {
      if (shift && !canShift) break;
      for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
        const KeySym sym = SymAt(xkb, KeyCode(kc), group, lockedMods | (shift ? ShiftMask : 0));
        if (sym == NoSymbol || IsKeypad(sym)) continue;
        const Stroke stroke{KeyCode(kc), shift};
        byKeysym_.try_emplace(uint32_t(sym), stroke);
        const char32_t cp = xkb_keysym_to_utf32(xkb_keysym_t(sym));
        if (cp != 0) byCodePoint_.try_emplace(cp, stroke);
      }
    }
  }

  std::optional<Stroke> Find(const TypedCharacter& c) const {
    if (auto it = byKeysym_.find(c.keysym); it != byKeysym_.end()) return it->second;
    if (auto it = byCodePoint_.find(c.codePoint); it != byCodePoint_.end()) return it->second;
    return std::nullopt;
  }

 private:
  std::unordered_map<uint32_t, Stroke> byKeysym_;
  std::unordered_map<char32_t, Stroke> byCodePoint_;
};

KeyCode ShiftKeycode(Display* display) {
  std::unique_ptr<XModifierKeymap, ModifiersFree> map(XGetModifierMapping(display));
  if (!map) return 0;
  for (int i = 0; i < map->max_keypermod; ++i) {
    const KeyCode kc = map->modifiermap[ShiftMapIndex * map->max_keypermod + i];
    if (kc != 0) return kc;
  }
  return 0;
}

// Keys that exist but type nothing: free to lend to characters the layout lacks.
std::vector<KeyCode> SpareKeycodes(XkbDescPtr xkb) {
  std::vector<KeyCode> spare;
  for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc)
    if (XkbKeyNumGroups(xkb, kc) == 0) spare.push_back(KeyCode(kc));
  return spare;
}

void Press(Display* display, Stroke stroke, KeyCode shift) {
  if (stroke.shift) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, stroke.keycode, True, CurrentTime);
  XTestFakeKeyEvent(display, stroke.keycode, False, CurrentTime);
  if (stroke.shift) XTestFakeKeyEvent(display, shift, False, CurrentTime);
}

// A cased letter gets its lower and upper case, which makes the key
// alphabetic: Caps Lock is then consumed by the key instead of turning the
// letter's case in the client.
void MapKey(Display* display, KeyCode kc, const TypedCharacter& c) {
  const char32_t lower = QChar::toLower(c.codePoint);
  const char32_t upper = QChar::toUpper(c.codePoint);
  KeySym syms[2] = {c.keysym, c.keysym};
  if (lower != upper && (c.codePoint == lower || c.codePoint == upper)) {
    syms[0] = KeysymOf(lower);
    syms[1] = KeysymOf(upper);
  }
  XChangeKeyboardMapping(display, kc, 2, syms, 1);
}

void EmptyKey(Display* display, KeyCode kc) {
  KeySym none = NoSymbol;
  XChangeKeyboardMapping(display, kc, 1, &none, 1);
}

}  // namespace

std::vector<TypedCharacter> CharactersToType(const QString& text) {
  std::vector<TypedCharacter> out;
  const int n = std::min<int>(int(text.size()), PathMaxChars);
  for (int i = 0; i < n; ++i) {
    char32_t cp = text.at(i).unicode();
    if (QChar::isHighSurrogate(cp)) {
      if (i + 1 >= n || !QChar::isLowSurrogate(text.at(i + 1).unicode())) continue;
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    } else if (QChar::isLowSurrogate(cp)) {
      continue;
    } else if (cp == '\n') {
      if (i > 0 && text.at(i - 1) == QLatin1Char('\r')) continue;
      cp = '\r';
    } else if (cp != '\t' && cp != '\r' && (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))) {
      continue;
    }
    out.push_back({cp, KeysymOf(cp)});
  }
  return out;
}

XTestTyping::XTestTyping(QByteArray displayName, SettleWait settle)
    : displayName_(std::move(displayName)), settle_(std::move(settle)) {
  if (!settle_) settle_ = [](uint32_t ms) { WaitWithMessages(ms); };
}

bool XTestTyping::TypeText(const QString& text) {
  // The settle wait runs the event loop, which may bring the next text.
  if (typing_) {
    queued_.push_back(text);
    return true;
  }
  typing_ = true;
  bool ok = TypeNow(text);
  while (!queued_.empty()) {
    const QString next = queued_.front();
    queued_.erase(queued_.begin());
    ok = TypeNow(next) && ok;
  }
  typing_ = false;
  return ok;
}

bool XTestTyping::TypeNow(const QString& text) {
  const ScopedXErrorHandler errors;  // outlives the display, whose closing syncs
  std::unique_ptr<Display, DisplayCloser> display(
      XOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.constData()));
  if (!display) return false;
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor)) return false;
  std::unique_ptr<XkbDescRec, KeyboardFree> xkb(
      XkbGetMap(display.get(), XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd));
  if (!xkb) return false;
  XkbStateRec state{};
  if (XkbGetState(display.get(), XkbUseCoreKbd, &state) != Success) return false;

  const KeyCode shift = ShiftKeycode(display.get());
  const KeymapIndex keymap(xkb.get(), state.group, state.locked_mods, shift != 0);
  const std::vector<KeyCode> spare = SpareKeycodes(xkb.get());

  // Characters the layout lacks borrow spare keys; when every spare key is
  // lent, the keys typed so far are given time to arrive before the spare
  // keys are lent anew.
  std::map<char32_t, Stroke> lent;
  size_t used = 0;
  bool ok = true;
  for (const TypedCharacter& c : CharactersToType(text)) {
    if (const auto stroke = keymap.Find(c)) {
      Press(display.get(), *stroke, shift);
      continue;
    }
    if (spare.empty()) {
      ok = false;
      continue;
    }
    auto it = lent.find(c.codePoint);
    if (it == lent.end()) {
      if (lent.size() == spare.size()) {
        XSync(display.get(), False);
        settle_(kSettleMs);
        lent.clear();
      }
      const KeyCode kc = spare[lent.size()];
      MapKey(display.get(), kc, c);
      used = std::max(used, lent.size() + 1);
      // The server chose the key's type; read it back to know the level.
      Stroke stroke{kc, false};
      const std::unique_ptr<XkbDescRec, KeyboardFree> now(
          XkbGetMap(display.get(), XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd));
      if (now && shift != 0 && SymAt(now.get(), kc, state.group, state.locked_mods) != c.keysym &&
          SymAt(now.get(), kc, state.group, state.locked_mods | ShiftMask) == c.keysym)
        stroke.shift = true;
      it = lent.emplace(c.codePoint, stroke).first;
    }
    Press(display.get(), it->second, shift);
  }
  XSync(display.get(), False);
  if (used > 0) {
    settle_(kSettleMs);
    for (size_t i = 0; i < used; ++i) EmptyKey(display.get(), spare[i]);
    XSync(display.get(), False);
  }
  return ok && !xErrorSeen;
}

}  // namespace q905
