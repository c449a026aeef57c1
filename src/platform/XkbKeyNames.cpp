/*
 * Turns key codes into the character a key types, using an xkbcommon keymap built from given
 * names, from the rule names an X server publishes, or from defaults. Both factories wrap an Impl
 * only once its keymap exists, and the lookup relies on that. A scan code becomes an X keycode;
 * Impl::Refresh then brings group and keymap up to date if a display is held, and the key's first
 * keysym is filtered and upper-cased. Inside a name run that refresh happens once.
 */
#include "platform/XkbKeyNames.h"

#include "sys/XKeycodes.h"

#include <QList>

#include <xkbcommon/xkbcommon.h>

// Xlib comes last: its macros (None, Bool, Status ...) clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace q905 {
namespace {

struct ContextDeleter {
  void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
  void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
struct DisplayDeleter {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using ContextPtr = std::unique_ptr<xkb_context, ContextDeleter>;
using KeymapPtr = std::unique_ptr<xkb_keymap, KeymapDeleter>;
using DisplayPtr = std::unique_ptr<Display, DisplayDeleter>;

ContextPtr NewContext(bool useEnvironment) {
  ContextPtr context(xkb_context_new(useEnvironment ? XKB_CONTEXT_NO_FLAGS : XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
  // A layout the data does not know is an ordinary failure here, not
  // something to print.
  if (context) xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
  return context;
}

KeymapPtr NewKeymap(xkb_context* context, const XkbRuleNames* names) {
  if (names == nullptr) return KeymapPtr(xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
  // Null asks xkbcommon for its default. The other pointers borrow from names, which outlives the
  // compile call.
  const auto field = [](const QByteArray& s) { return s.isEmpty() ? nullptr : s.constData(); };
  const xkb_rule_names rmlvo{field(names->rules), field(names->model), field(names->layout), field(names->variant),
                             field(names->options)};
  return KeymapPtr(xkb_keymap_new_from_names(context, &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

bool IsKeypadKeysym(xkb_keysym_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

}  // namespace

std::optional<XkbRuleNames> ParseXkbRulesNames(const QByteArray& value) {
  // The values evdev, pc105, us, an empty variant and empty options, each ended by a NUL, split
  // into six parts; the empty sixth is ignored. With only three parts, variant and options stay
  // empty.
  const QList<QByteArray> parts = value.split('\0');
  if (parts.size() < 3 || parts[2].isEmpty()) return std::nullopt;
  XkbRuleNames names;
  names.rules = parts[0];
  names.model = parts[1];
  names.layout = parts[2];
  if (parts.size() > 3) names.variant = parts[3];
  if (parts.size() > 4) names.options = parts[4];
  return names;
}

struct XkbKeyNames::Impl {
  ContextPtr context;
  KeymapPtr keymap;
  // Zero-based, and may exceed the layouts a key has; the lookup wraps it.
  int group = 0;
  // Set when following an X server.
  DisplayPtr display;
  Atom rulesAtom = 0;
  // The names the keymap was compiled from, which Refresh compares with the server's.
  XkbRuleNames names;
  int runDepth = 0;
  bool readInRun = false;  // the server was read since the outermost run began

  // Reads the server's current names and group; rebuilds the keymap only
  // when the names changed. Keeps the last keymap when the server's names
  // cannot be read or compiled.
  void Refresh() {
    if (!display) return;
    XkbStateRec state{};
    if (XkbGetState(display.get(), XkbUseCoreKbd, &state) == Success) group = state.group;
    std::optional<XkbRuleNames> current = ReadServerNames();
    // A group switch alone leaves the names equal and costs no recompile. Keymap and names are
    // replaced together, after a successful compile, so names that failed are tried again at the
    // next refresh.
    if (!current || (keymap && *current == names)) return;
    if (KeymapPtr fresh = NewKeymap(context.get(), &*current)) {
      keymap = std::move(fresh);
      names = std::move(*current);
    }
  }

  std::optional<XkbRuleNames> ReadServerNames() {
    if (rulesAtom == 0) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // 1024 longs are far more than any rule names; a longer value is cut.
    const int status = XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), rulesAtom, 0, 1024, False,
                                          XA_STRING, &type, &format, &count, &remaining, &data);
    std::optional<XkbRuleNames> result;
    if (status == Success && type == XA_STRING && format == 8 && data != nullptr)
      result = ParseXkbRulesNames(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count)));
    // The QByteArray above made its own copy. The buffer is freed even when type or format did not
    // match.
    if (data != nullptr) XFree(data);
    return result;
  }
};

XkbKeyNames::XkbKeyNames(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
XkbKeyNames::~XkbKeyNames() = default;

std::unique_ptr<XkbKeyNames> XkbKeyNames::FromNames(const XkbRuleNames& names, int group) {
  auto impl = std::make_unique<Impl>();
  impl->context = NewContext(false);
  if (!impl->context) return nullptr;
  impl->keymap = NewKeymap(impl->context.get(), &names);
  if (!impl->keymap) return nullptr;
  // There is no upper check, since the lookup reduces the group per key.
  impl->group = group < 0 ? 0 : group;
  impl->names = names;
  return std::unique_ptr<XkbKeyNames>(new XkbKeyNames(std::move(impl)));
}

// On the display path, success is judged by whether Refresh produced a keymap. If it did not, the
// new Impl drops the connection, so later refreshes do nothing and FollowsDisplay is false.
std::unique_ptr<XkbKeyNames> XkbKeyNames::ForUser(const char* displayName) {
  auto impl = std::make_unique<Impl>();
  if (DisplayPtr display{XOpenDisplay(displayName)}) {
    impl->context = NewContext(false);
    if (!impl->context) return nullptr;
    impl->display = std::move(display);
    impl->rulesAtom = XInternAtom(impl->display.get(), "_XKB_RULES_NAMES", True);
    impl->Refresh();
    if (impl->keymap) return std::unique_ptr<XkbKeyNames>(new XkbKeyNames(std::move(impl)));
    // A server without rule names: fall back to the defaults below.
    impl = std::make_unique<Impl>();
  }
  impl->context = NewContext(true);
  if (!impl->context) return nullptr;
  impl->keymap = NewKeymap(impl->context.get(), nullptr);
  if (!impl->keymap) return nullptr;
  return std::unique_ptr<XkbKeyNames>(new XkbKeyNames(std::move(impl)));
}

bool XkbKeyNames::FollowsDisplay() const { return impl_->display != nullptr; }

QString XkbKeyNames::KeyName(int scanCode, bool extended) {
  const int keycode = XKeycodeFromScanCode(scanCode, extended);
  return keycode != 0 ? KeyNameOfXKeycode(keycode) : QString();
}

void XkbKeyNames::BeginNameRun() { ++impl_->runDepth; }

void XkbKeyNames::EndNameRun() {
  // Runs may nest: the flag is cleared when the outermost one ends. An end without a begin is
  // ignored.
  if (impl_->runDepth > 0 && --impl_->runDepth == 0) impl_->readInRun = false;
}

QString XkbKeyNames::KeyNameOfXKeycode(int xKeycode) {
  if (!impl_->readInRun) {
    impl_->Refresh();
    // Outside a run the flag stays false, so the next name asks the server again.
    impl_->readInRun = impl_->runDepth > 0;
  }
  xkb_keymap* keymap = impl_->keymap.get();
  const auto keycode = static_cast<xkb_keycode_t>(xKeycode);
  if (xKeycode <= 0 || keycode < xkb_keymap_min_keycode(keymap) || keycode > xkb_keymap_max_keycode(keymap)) return {};
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
  if (layouts == 0) return {};
  // With two layouts, group 3 gives layout 1; a key with a single layout gives layout 0 for each
  // group.
  const xkb_layout_index_t layout = static_cast<xkb_layout_index_t>(impl_->group) % layouts;
  const xkb_keysym_t* syms = nullptr;
  if (xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, 0, &syms) < 1) return {};
  if (IsKeypadKeysym(syms[0])) return {};
  const char32_t cp = xkb_keysym_to_utf32(xkb_keysym_to_upper(syms[0]));
  // Shift has no code point and gives 0, Return gives a control character, and the space bar is
  // caught by isSpace.
  if (cp == 0 || !QChar::isPrint(cp) || QChar::isSpace(cp)) return {};
  return QString::fromUcs4(&cp, 1);
}

}  // namespace q905
