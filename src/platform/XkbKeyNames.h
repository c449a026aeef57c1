#pragma once
// Localised key names from xkbcommon: the character a key gives at level 1
// of the user's current layout.

#include "sys/KeyNames.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace q905 {

// The rules, model, layout, variant and options of a keymap. Layouts and
// variants are comma-separated lists, one entry per group.
struct XkbRuleNames {
  QByteArray rules;
  QByteArray model;
  QByteArray layout;
  QByteArray variant;
  QByteArray options;
  bool operator==(const XkbRuleNames&) const = default;
};

// The value of the X server's _XKB_RULES_NAMES root-window property: the
// five names, each ended by a NUL (the last one may lack it). Nothing when
// the value has no layout.
std::optional<XkbRuleNames> ParseXkbRulesNames(const QByteArray& value);

class XkbKeyNames final : public SystemKeyNames {
 public:
  // A fixed keymap from explicit names (empty names take xkbcommon's
  // built-in defaults, never the environment's); group is the layout
  // index. Null when the keymap cannot be built.
  static std::unique_ptr<XkbKeyNames> FromNames(const XkbRuleNames& names, int group = 0);

  // The user's keymap: with an X display (displayName, or $DISPLAY when
  // null) the server's rule names and current group, looked up again on
  // every name so a layout switch shows at once; without one, xkbcommon's
  // defaults and the XKB_DEFAULT_* variables. Null when neither works.
  static std::unique_ptr<XkbKeyNames> ForUser(const char* displayName = nullptr);

  ~XkbKeyNames() override;
  XkbKeyNames(const XkbKeyNames&) = delete;
  XkbKeyNames& operator=(const XkbKeyNames&) = delete;

  // The upper-cased character of the key with this set-1 scan code; empty
  // for keys without a printable character, blanks and keypad keys.
  QString KeyName(int scanCode, bool extended) override;
  QString KeyNameOfXKeycode(int xKeycode);
  // Within a run the server's layout and group are read at its first name
  // only (two round trips saved on each further name).
  void BeginNameRun() override;
  void EndNameRun() override;

  // Whether the names follow a live X server.
  bool FollowsDisplay() const;

 private:
  struct Impl;
  explicit XkbKeyNames(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace q905
