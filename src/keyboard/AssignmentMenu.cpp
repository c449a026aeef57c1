/*
 * Builds the tree of assignable actions once and answers questions about it through a single
 * depth-first walk. Small helpers turn a kind, function code, repeat and event words into an image
 * and wrap it as a leaf or a submenu. Finding a name, fetching a template and recognising an
 * action read back from the keyboard all rest on that walk, so they see the entries in one order
 * and the first hit wins. Pointers handed out lead into the shared tree, while templates are
 * returned as copies that a caller may alter.
 */
#include "keyboard/AssignmentMenu.h"

#include <initializer_list>

namespace q905 {

namespace {

// The event count is taken from the list, so it agrees with the words stored: {0x2001, 0x6001}
// gives a count of 2 with the words in slots 0 and 1. An empty list gives a count of 0, even where
// an inert word is then put in slot 0.
ActionImage Template(uint8_t kind, uint8_t code, uint8_t repeat, std::initializer_list<uint16_t> events) {
  ActionImage image{};
  image.kind = kind;
  image.function = code;
  image.repeat = repeat;
  image.eventCount = uint8_t(events.size());
  int i = 0;
  for (uint16_t word : events) image.SetEvent(i++, word);
  // Templates without events of the dialog and macro kinds carry an inert
  // delay word that the count of 0 never plays.
  const bool inert =
      kind == KindMouseFire || kind == KindKeyCombination || kind == KindKeyboardFire || kind == KindMacro;
  if (events.size() == 0 && inert) image.SetEvent(0, InertEventWord);
  return image;
}

// A leaf keeps group false and has no children; AssignmentTemplate gives out an image only for
// such entries.
AssignmentMenuEntry Leaf(std::string_view name, TextId caption, ActionImage image, bool hidden = false) {
  AssignmentMenuEntry entry;
  entry.name = name;
  entry.captionText = caption;
  entry.hidden = hidden;
  entry.image = image;
  return entry;
}

// A group keeps its default image, which is no template. Code that reads images from the tree has
// to test the group flag first. The child list may be empty, as for UserKeyUsage.
AssignmentMenuEntry Group(std::string_view name, TextId caption, bool hidden,
                          std::vector<AssignmentMenuEntry> children) {
  AssignmentMenuEntry entry;
  entry.name = name;
  entry.captionText = caption;
  entry.hidden = hidden;
  entry.group = true;
  entry.children = std::move(children);
  return entry;
}

// Editing shortcuts: Ctrl and the key.
ActionImage Ctrl(uint8_t code, uint16_t key) { return Template(6, code, 0, {0x0100, key}); }

// Maximise and minimise: Alt+Space, then the letter of the window menu.
ActionImage WindowMenu(uint8_t code, uint16_t key) {
  // Each key word comes back with 0x4000 added once that key is done, and 0x0400 is ended by
  // 0x4400 before the letter starts. For Max the key is 0x001B, so the last three words are
  // 0x001B, 0xC00A, 0x401B. The cast is needed because the OR yields an int, which a braced list
  // of uint16_t does not accept.
  return Template(7, code, 1, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, key, 0xC00A, uint16_t(key | 0x4000)});
}

// The order is more than looks: NormalizeAssignment takes the first entry that fits, so two
// templates with equal kind, repeat and events would resolve to the earlier one. The names are
// looked up as literals elsewhere (KeyDisabled, AssignLaunch, AssignString), and the function
// codes double as text table indexes in DescribeKeyAction, so neither can be changed here alone.
std::vector<AssignmentMenuEntry> BuildMenu() {
  // One image serves both MacroSelect and MacroManagement; the two entries differ in name and
  // caption, not in what they assign.
  const ActionImage macro = DefaultMacroImage();
  return {
      Group("Macro", TextId::AssignMacro, true, {Leaf("MacroSelect", TextId::MenuSelectMacro, macro)}),
      Leaf("MacroManagement", TextId::MenuMacroManager, macro),
      Leaf("AssignLaunch", TextId::LaunchProgram, Template(9, 0x4C, 1, {0x3080})),
      Leaf("AssignString", TextId::AssignString, Template(9, 0x65, 1, {0x30C0})),
      Group("MultiMedia", TextId::Multimedia, false,
            {
                Leaf("MediaCenter", TextId::OpenPlayer, Template(5, 0x16, 0, {0x1183})),
                Leaf("PreviousTrack", TextId::PreTrack, Template(5, 0x17, 0, {0x10B6})),
                Leaf("NextTrack", TextId::NextTrack, Template(5, 0x18, 0, {0x10B5})),
                Leaf("PlayPause", TextId::PlayPause, Template(5, 0x19, 0, {0x10CD})),
                Leaf("Stop", TextId::MediaStop, Template(5, 0x1A, 0, {0x10B7})),
                Leaf("Mute", TextId::Mute, Template(5, 0x1B, 0, {0x10E2})),
                Leaf("VolInc", TextId::VolumeUp, Template(5, 0x1C, 0, {0x10E9})),
                Leaf("VolDec", TextId::VolumeDown, Template(5, 0x1D, 0, {0x10EA})),
            }),
      Group("Profile", TextId::Profile, true,
            {
                Leaf("ProfileCycle", TextId::ProfileCycle, Template(9, 0x49, 1, {0x30F1})),
                Leaf("ProfileUp", TextId::ProfileUp, Template(9, 0x4A, 1, {0x30F2})),
                Leaf("ProfileDown", TextId::ProfileDown, Template(9, 0x4B, 1, {0x30F3})),
            }),
      Group("Dpi", TextId::DpiSwitch, false,
            {
                Leaf("DpiCycle", TextId::DpiCycle, Template(9, 0x1E, 1, {0x3004})),
                Leaf("DpiInc", TextId::DpiUp, Template(9, 0x1F, 1, {0x3005})),
                Leaf("DpiDec", TextId::DpiDown, Template(9, 0x20, 1, {0x3006})),
            }),
      Group("ReportRate", TextId::ReportRate, true,
            {
                Leaf("ReportRateCycle", TextId::ReportRateCycle, Template(9, 0x21, 1, {0x3001})),
                Leaf("ReportRateInc", TextId::ReportRateUp, Template(9, 0x22, 1, {0x3002})),
                Leaf("ReportRateDec", TextId::ReportRateDown, Template(9, 0x23, 1, {0x3003})),
            }),
      Group(
          "Window", TextId::Windows, false,
          {
              Leaf("Calculator", TextId::Calculator, Template(7, 0x3F, 0, {0x1192})),
              Leaf("Email", TextId::Email, Template(7, 0x40, 0, {0x118A})),
              Leaf("Favorites", TextId::WwwFavorites, Template(7, 0x41, 0, {0x122A})),
              Leaf("WebForward", TextId::WwwForward, Template(7, 0x42, 0, {0x1225})),
              Leaf("WebBackward", TextId::WwwBack, Template(7, 0x43, 0, {0x1224})),
              Leaf("WebStop", TextId::WwwStop, Template(7, 0x44, 0, {0x1226})),
              Leaf("MyComputer", TextId::MyComputer, Template(7, 0x2E, 0, {0x1194})),
              Leaf("WebRefresh", TextId::WwwRefresh, Template(7, 0x45, 0, {0x1227})),
              Leaf("ACHome", TextId::WwwHome, Template(7, 0x2F, 0, {0x1223})),
              Leaf("WebSearch", TextId::WwwSearch, Template(7, 0x46, 0, {0x1221})),
              Leaf("Desktop", TextId::ShowDesktop, Template(7, 0x34, 0, {0x0800, 0x0007})),
              Leaf("Execute", TextId::Run, Template(7, 0x35, 0, {0x0800, 0x0015}), true),
              Leaf("CloseWindow", TextId::CloseWindows, Template(7, 0x30, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400})),
              Leaf("Max", TextId::Maximized, WindowMenu(0x32, 0x001B)),
              Leaf("Min", TextId::Minimized, WindowMenu(0x33, 0x0011)),
          }),
      Group("Editor", TextId::BasicCommands, false,
            {
                Leaf("Cut", TextId::Cut, Ctrl(0x25, 0x001B)),
                Leaf("Copy", TextId::Copy, Ctrl(0x24, 0x0006)),
                Leaf("Paste", TextId::Paste, Ctrl(0x28, 0x0019)),
                Leaf("Cancel", TextId::Undo, Ctrl(0x2D, 0x001D)),
                Leaf("Repeat", TextId::Redo, Ctrl(0x2A, 0x001C), true),
                Leaf("SelectAll", TextId::SelectAll, Ctrl(0x2C, 0x0004)),
                Leaf("Search", TextId::Find, Template(7, 0x31, 0, {0x0100, 0x0009})),
                Leaf("New", TextId::New, Ctrl(0x26, 0x0011)),
                Leaf("Save", TextId::Save, Ctrl(0x2B, 0x0016)),
                Leaf("Open", TextId::Open, Ctrl(0x27, 0x0012)),
                Leaf("Print", TextId::Print, Ctrl(0x29, 0x0013), true),
            }),
      Leaf("MouseBtnLeft", TextId::LeftClick, Template(0, 0x0D, 0, {0x2001})),
      Leaf("MouseBtnRight", TextId::RightClick, Template(0, 0x0E, 0, {0x2002})),
      Leaf("MouseBtnMid", TextId::MiddleClick, Template(0, 0x0F, 0, {0x2004})),
      Leaf("MouseBtn4B", TextId::BrowserBackward, Template(0, 0x14, 0, {0x2008})),
      Leaf("MouseBtn5F", TextId::BrowserForward, Template(0, 0x15, 0, {0x2010})),
      Leaf("MouseBtnLDBClick", TextId::DoubleClick, Template(0, 0x10, 2, {0x2001, 0xC014, 0x6001, 0xC014})),
      Leaf("FireButton", TextId::FireButton, Template(0, 0x3D, 0, {0x2001, 0x6001})),
      Leaf("MouseBtnRepeat", TextId::MouseClick, Template(2, 0x12, 0, {})),
      Leaf("KeyboardRepeat", TextId::KeyboardKeys, Template(4, 0x11, 0, {})),
      Leaf("HotKey", TextId::ComboKey, Template(3, 0x13, 0, {})),
      Leaf("ScrollUp", TextId::ScrollUp, Template(0, 0x3B, 1, {0x2100}), true),
      Leaf("ScrollDown", TextId::ScrollDown, Template(0, 0x3C, 1, {0x2F00})),
      Leaf("TiltLeft", TextId::TiltWheelLeftClick, Template(0, 0x39, 0, {0x2080})),
      Leaf("TiltRight", TextId::TiltWheelRightClick, Template(0, 0x3A, 0, {0x2040})),
      Leaf("WindowsKey", TextId::WindowsKey, Template(7, 0x3E, 0, {0x0800})),
      Leaf("Shift", TextId::Shift, Template(9, 0x38, 1, {0x3007})),
      Leaf("OpenDriver", TextId::OpenDriver, Template(9, 0x47, 1, {0x30F0})),
      Group("UserKeyUsage", TextId::CustomKeys, false, {}),
      Leaf("KeyDisabled", TextId::ButtonOff, Template(7, 0x4D, 1, {})),
  };
}

// An entry is visited before its children. The result points into the vector passed in, so it is
// valid only while that vector lives and is not changed.
const AssignmentMenuEntry* Visit(const std::vector<AssignmentMenuEntry>& entries,
                                 const std::function<bool(const AssignmentMenuEntry&)>& visit) {
  for (const AssignmentMenuEntry& entry : entries) {
    // Groups are offered to the visitor like leaves; one that wants only templates must turn them
    // down itself.
    if (visit(entry)) return &entry;
    // A leaf has no children, so the recursion ends there. A hit in a submenu is passed straight
    // up and ends the walk at each level.
    if (const AssignmentMenuEntry* found = Visit(entry.children, visit)) return found;
  }
  return nullptr;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so entry pointers can be stored. The
// language guarantees that concurrent first calls build it just once.
const std::vector<AssignmentMenuEntry>& AssignmentMenu() {
  static const std::vector<AssignmentMenuEntry> menu = BuildMenu();
  return menu;
}

// A visitor that returns false throughout sees the whole tree, and the result is then null.
const AssignmentMenuEntry* VisitAssignmentMenu(const std::function<bool(const AssignmentMenuEntry&)>& visit) {
  return Visit(AssignmentMenu(), visit);
}

// The comparison is exact, including case. A group's name is found too: "Dpi" yields the submenu
// entry, not an action.
const AssignmentMenuEntry* FindAssignmentEntry(std::string_view name) {
  return VisitAssignmentMenu([name](const AssignmentMenuEntry& e) { return e.name == name; });
}

// An unknown name and a group's name both give no value, so a caller can't mistake a submenu's
// default image for a template.
std::optional<ActionImage> AssignmentTemplate(std::string_view name) {
  const AssignmentMenuEntry* entry = FindAssignmentEntry(name);
  if (!entry || entry->group) return std::nullopt;
  return entry->image;
}

// The index is merged by OR, not stored: 0x3080 with key 2 becomes 0x3082, and 0x30C0 becomes
// 0x30C2. Pass the untouched menu template, since a second call on a result mixes the indexes:
// 0x3081 with key 2 gives 0x3083. Indexes must also stay below 0x40, or 0x3080 would turn into
// 0x30C0.
ActionImage WithKeyIndex(const ActionImage& image, int key) {
  ActionImage result = image;
  result.SetEvent(0, uint16_t(result.Event(0) | (uint16_t(key) & 0xFF)));
  return result;
}

// True means the image was rewritten here; false means it was left exactly as given, which covers
// macros, images that already have a function and images without events.
bool NormalizeAssignment(ActionImage& image) {
  if (image.function != 0 || image.eventCount == 0) return false;
  const uint8_t kind = image.Kind();
  const AssignmentMenuEntry* match = VisitAssignmentMenu([&](const AssignmentMenuEntry& e) {
    if (e.group || e.image.Kind() != kind) return false;
    // A macro's events are the user's own and can't equal a template's, so the kind alone decides.
    if (kind == KindMacro) return true;
    // Repeat and events must both agree. Kind 5 with repeat 0 and the single event 0x10E9 fits
    // VolInc, so the image receives function 0x1C.
    return e.image.repeat == image.repeat && e.image.SameEvents(image);
  });
  if (!match) {
    // The result is dereferenced unchecked, so the menu must keep a leaf of this name.
    image = *AssignmentTemplate("KeyDisabled");
    return true;
  }
  // The match shows only that this is a macro, not which one, so no function is copied.
  if (match->image.Kind() == KindMacro) return false;
  image.function = match->image.function;
  return true;
}

}  // namespace q905
