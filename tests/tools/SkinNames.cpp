/*
 * Holds the item names expected of each window as plain data, one record per window with its ini
 * path, its skin source path and its names. KeyNameTable supplies the keyboard's key names, and
 * ProgramWindows builds on it for the keyboard window. The whole table is made once, on the first
 * call of ProgramWindows, and later calls share it unchanged. Names that several windows have in
 * common sit in local lists, which are copied before a window adds its own, so one window's
 * additions do not leak into the next.
 */
#include "SkinNames.h"

namespace q905::test {

namespace {

// Both ends are included and the numbers are not padded: prefix KEY_F from 1 to 12 gives KEY_F1 up
// to KEY_F12. With first greater than last the list is empty. The suffix goes after the number, so
// Profile, 1 to 5 and "_1" give Profile1_1 up to Profile5_1.
QStringList Numbered(const QString& prefix, int first, int last, const QString& suffix = {}) {
  QStringList out;
  for (int i = first; i <= last; ++i) out << prefix + QString::number(i) + suffix;
  return out;
}

}  // namespace

// Builds a fresh list on each call, so a caller may append to the result without changing what
// others get. ProgramWindows does that for the keyboard window, and a name added here therefore
// turns up in that window's record too.
QStringList KeyNameTable() {
  QStringList k;
  // The order of the chain is the order of the list: KEY_ESC is at index 0, KEY_F1 at 1, KEY_F12
  // at 12 and KEY_PRINTSCREEN at 13. A name put in the middle moves all later ones. KEY_0 is
  // written apart because it follows KEY_9 here, which a rising count cannot give. KEY_F and KEY_G
  // on their own are separate names from the numbered KEY_F1 and KEY_G1 families.
  k << "KEY_ESC" << Numbered("KEY_F", 1, 12) << "KEY_PRINTSCREEN"
    << "KEY_SCROLLLOCK"
    << "KEY_PAUSEBREAK"
    << "KEY_GRAVE_ACCENT" << Numbered("KEY_", 1, 9) << "KEY_0"
    << "KEY_DASH"
    << "KEY_EQU"
    << "KEY_BACKSPACE"
    << "KEY_INSERT"
    << "KEY_HOME"
    << "KEY_PAGEUP"
    << "KEY_NUMLOCK"
    << "KEY_NDIV"
    << "KEY_NMUL"
    << "KEY_NSUB"
    << "KEY_TAB"
    << "KEY_Q"
    << "KEY_W"
    << "KEY_E"
    << "KEY_R"
    << "KEY_T"
    << "KEY_Y"
    << "KEY_U"
    << "KEY_I"
    << "KEY_O"
    << "KEY_P"
    << "KEY_LBRACKETS"
    << "KEY_RBRACKETS"
    << "KEY_BACK_OBLIQUELINE"
    << "KEY_DELETE"
    << "KEY_END"
    << "KEY_PAGEDOWN"
    << "KEY_N7"
    << "KEY_N8"
    << "KEY_N9"
    << "KEY_NADD"
    << "KEY_CAPSLOCK"
    << "KEY_A"
    << "KEY_S"
    << "KEY_D"
    << "KEY_F"
    << "KEY_G"
    << "KEY_H"
    << "KEY_J"
    << "KEY_K"
    << "KEY_L"
    << "KEY_SEMICOLON"
    << "KEY_QUOTATION_MARK"
    << "KEY_ENTER"
    << "KEY_N4"
    << "KEY_N5"
    << "KEY_N6"
    << "KEY_LSHIFT"
    << "KEY_Z"
    << "KEY_X"
    << "KEY_C"
    << "KEY_V"
    << "KEY_B"
    << "KEY_N"
    << "KEY_M"
    << "KEY_COMMA"
    << "KEY_DOT"
    << "KEY_OBLIQUELINE"
    << "KEY_RSHIFT"
    << "KEY_UP"
    << "KEY_N1"
    << "KEY_N2"
    << "KEY_N3"
    << "KEY_NENTER"
    << "KEY_LCTRL"
    << "KEY_LWIN"
    << "KEY_LALT"
    << "KEY_SPACE"
    << "KEY_RALT"
    << "KEY_FN"
    << "KEY_APP"
    << "KEY_RWIN"
    << "KEY_RCTRL"
    << "KEY_LEFT"
    << "KEY_DOWN"
    << "KEY_RIGHT"
    << "KEY_N0"
    << "KEY_NDOT"
    << "KEY_NONUS_BACK_OBLIQUELINE"
    << "KEY_BACK_OBLIQUELINE1"
    << "KEY_WIN_LOCK"
    << "KEY_KEY_LOCK"
    << "KEY_MUTE"
    << "KEY_BACK_NONUS_PRIME"
    << "KEY_K56" << Numbered("KEY_G", 1, 10) << "KEY_SCROLL_FUNC"
    << "KEY_PREV_TRACK"
    << "KEY_PLAY_PAUSE"
    << "KEY_NEXT_TRACK";
  return k;
}

// Returns a reference to a function-local static, so it stays valid between calls and copies
// nothing. The list is const: a test that wants a variant has to copy it first.
const std::vector<WindowNames>& ProgramWindows() {
  // The lambda is called on the spot, which lets the list be filled step by step and still end up
  // const. The language runs this initialiser once, even when several threads make the first call
  // together.
  static const std::vector<WindowNames> windows = [] {
    std::vector<WindowNames> w;
    // The names common to the two message windows. Being const it cannot be appended to, so a
    // window that needs more has to wrap it in a new QStringList first.
    const QStringList box = {"Caption Title", "Caption Message", "Caption Message1", "Ok", "Exit"};
    // The fields are the ini path, the skin source, the names, and a second list of names that
    // stays empty for all windows but skin_message_hint.ini. The ini file is called skin_ plus the
    // base name of its source and sits in the same folder, a pattern every record here follows.
    // The type is spelled out before the brace because a bare braced list has no << to append
    // Page1 to Page4 with. Spelling and case belong to a name: SkinGenTest.cpp expects "Update FW
    // BORWSE" to give the constant UpdateFwBorwse.
    w.push_back({"skin_main.ini",
                 "main.skin",
                 QStringList{"Min",
                             "Exit",
                             "Ok",
                             "Apply",
                             "Cancel",
                             "Help",
                             "Web",
                             "Page Pos",
                             "Language",
                             "Prev Device Page",
                             "Next Device Page",
                             "Profile Select",
                             "Profile Management",
                             "Update Tool",
                             "Device Select Popup",
                             "RESET DEFAULT",
                             "Reset",
                             "Import",
                             "Export",
                             "Light Sync",
                             "Update Button",
                             "Mode Select",
                             "Update FW BORWSE",
                             "Update FW local file name",
                             "Update FW ProgressBar",
                             "Device Caption1",
                             "Device Caption",
                             "Page Caption",
                             "SW/FW Version",
                             "SW Version",
                             "HW Version",
                             "Device Image",
                             "Update PATH str",
                             "Update FW State Caption",
                             "Not Support Caption"}
                     << Numbered("Page", 1, 4),
                 {}});
    // Cancel goes into a copy, so box still has five names when the next record uses it.
    w.push_back({"skin_message.ini", "message.skin", QStringList(box) << "Cancel", {}});
    // This window has the same names as the one before except Cancel, which is given in the fourth
    // field and not among the names. Moving it into box would put it in both windows' name lists.
    w.push_back({"skin_message_hint.ini", "message_hint.skin", box, {"Cancel"}});
    // The key names come first, followed by one more key and the five STATE_LED_ names. These six
    // are appended here and not in KeyNameTable, so other callers of that function get keys
    // without the state names.
    w.push_back({"Q905/skin_keyboard.ini",
                 "Q905/keyboard.skin",
                 KeyNameTable() << "KEY_ENTER_EXT"
                                << "STATE_LED_WIN_LOCK"
                                << "STATE_LED_NUM_LOCK"
                                << "STATE_LED_CAPS_LOCK"
                                << "STATE_LED_SCROLL_LOCK"
                                << "STATE_LED_BTL",
                 {}});
    // Nothing is appended here, so a plain braced list is enough to fill the names field.
    w.push_back({"Q905/skin_performance.ini",
                 "Q905/performance.skin",
                 {"Repeat Delay Caption", "Slow Caption", "Fast Caption", "Repeat Delay", "Repeat Speed Caption",
                  "Repeat Speed Slow Caption", "Repeat Speed Fast Caption", "Repeat Speed", "Test Repeat Caption",
                  "Repeat Delay Test"},
                 {}});
    // The numbered names have no space before the digit: the prefix "Basic Color" gives "Basic
    // Color1" to "Basic Color9". "Basic Color Caption" is a name of its own and stays in the
    // written list, as do "Color Select Panel" and "Color Select Panel1".
    w.push_back({"Q905/skin_backlight.ini",
                 "Q905/backlight.skin",
                 QStringList{"Backlight Effect Caption",
                             "LightEffect",
                             "LightEffect UserMode",
                             "Backlight Effect UserMode",
                             "Backlight Effect",
                             "Basic Color Caption",
                             "Color Preview Caption",
                             "Color Preview",
                             "Color Preview R",
                             "Color Preview G",
                             "Color Preview B",
                             "Color Preview R Caption",
                             "Color Preview G Caption",
                             "Color Preview B Caption",
                             "Color Select Panel",
                             "Color Select Panel1",
                             "Color Preview Edit R",
                             "Color Preview Edit G",
                             "Color Preview Edit B",
                             "Brightness Caption",
                             "Brightness Dark Caption",
                             "Brightness Light Caption",
                             "Brightness",
                             "Speed Caption",
                             "Speed Slow Caption",
                             "Speed Fast Caption",
                             "Speed",
                             "Keyboard Pos"}
                     << Numbered("Basic Color", 1, 9),
                 {}});
    // Three numbered families run from 1 to 6 side by side, so "Macro Button3" goes with
    // MacroExtRect3 and MacroLabel3. Together with the 11 names written out that makes 29. The
    // families are appended one after the other, not interleaved.
    w.push_back(
        {"Q905/skin_assignment.ini",
         "Q905/assignment.skin",
         QStringList{"Macro Button Caption", "G Mode Function Caption", "G Mode On Caption", "G Mode Off Caption",
                     "G Mode On", "G Mode Off", "G Mode Option Dis Alt_Tab", "G Mode Option Dis Alt_F4",
                     "G Mode Option Dis Shift_Tab", "G Mode Option Dis win", "G Mode Option Swap WASD"}
             << Numbered("Macro Button", 1, 6) << Numbered("MacroExtRect", 1, 6) << Numbered("MacroLabel", 1, 6),
         {}});
    // Collects names that are a pair of indices, row first and column second, both counted from
    // zero.
    QStringList cells;
    // Rows 0 to 2 have eight cells and row 3 has five, 3 * 8 + 5 = 29 names from "[0][0]" to
    // "[3][4]". There is no "[3][5]". Each index is a single digit, so the constants made from
    // these names, such as Item01 for "[0][1]", stay distinct once the brackets are dropped.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < (r < 3 ? 8 : 5); ++c) cells << QStringLiteral("[%1][%2]").arg(r).arg(c);
    // The 48 names written out are followed by the 29 cells and UserDef1 to UserDef9, 86 in all.
    // Appending a list adds its strings one by one, so the result stays flat. The names mix
    // styles, for example red_caption next to "Color Preview R Caption"; these are two items, not
    // two spellings of one.
    w.push_back({"skin_synchronize.ini",
                 "synchronize.skin",
                 QStringList{"Ok",
                             "Cancel",
                             "Exit",
                             "Caption Title",
                             "Light Effect Select",
                             "Led RGB Mode",
                             "Led Single Mode",
                             "Light Speed TrackBar",
                             "Light Bright TrackBar",
                             "Device Icon Keyboard",
                             "Device Icon Mouse",
                             "Device Icon MousePad",
                             "Device Icon Headset",
                             "Device Icon Speaker",
                             "Device Icon Chassis",
                             "Device Icon Fan",
                             "Device Icon Hub",
                             "standard color",
                             "custom color",
                             "color_select",
                             "color_select_bar",
                             "red",
                             "green",
                             "blue",
                             "red_caption",
                             "green_caption",
                             "blue_caption",
                             "red_edit",
                             "green_edit",
                             "blue_edit",
                             "rgb_edit",
                             "current color",
                             "AppendToUser",
                             "Light Effect Caption",
                             "Light Speed Caption",
                             "Light Speed Slow Caption",
                             "Light Speed Fast Caption",
                             "Light Bright Caption",
                             "Light Bright Off Caption",
                             "Light Bright Bright Caption",
                             "Caption UserDef",
                             "Caption current color",
                             "Color Preview R Caption",
                             "Color Preview G Caption",
                             "Color Preview B Caption",
                             "Led Setup Caption",
                             "Led RGB Mode Caption",
                             "Led Single Mode Caption"}
                     << cells << Numbered("UserDef", 1, 9),
                 {}});
    // Shared by the next two windows. A change here reaches both of them.
    const QStringList text = {"Caption Title", "Hint Caption", "Hint1 Caption", "Gaming path to executeable", "Ok",
                              "Cancel",        "Exit"};
    // The browser name is added to a copy, which is why the send_string record below can still
    // pass text as it is.
    w.push_back({"skin_lanuch_program.ini", "lanuch_program.skin", QStringList(text) << "browser", {}});
    w.push_back({"skin_send_string.ini", "send_string.skin", text, {}});
    // Only for windows that have all four of these names. The macro_insert, update_hint and
    // update_exe windows each lack at least one, so they write their names out in full; using this
    // list there would claim items they are not listed with.
    const QStringList common = {"Caption Title", "Ok", "Cancel", "Exit"};
    w.push_back({"skin_shortcut.ini",
                 "shortcut.skin",
                 QStringList(common) << "None"
                                     << "Caption Single Key"
                                     << "Single Key"
                                     << "Ctrl"
                                     << "Shift"
                                     << "Alt"
                                     << "Win+",
                 {}});
    // Four common names plus eight of its own, used unchanged by the button and the keyboard
    // variant. A name that only one of the two needs should go into a copy at that record, in the
    // way browser is added above.
    const QStringList fire = QStringList(common) << "Button Caption"
                                                 << "Speed Caption"
                                                 << "Times Caption"
                                                 << "Speed Hint Caption"
                                                 << "Times Hint Caption"
                                                 << "btn"
                                                 << "speed"
                                                 << "times";
    w.push_back({"skin_fire_button.ini", "fire_button.skin", fire, {}});
    w.push_back({"skin_fire_keyboard.ini", "fire_keyboard.skin", fire, {}});
    // Shared by the macro manager and the macro selection window. "Caption
    // BUTTON_LoopTimes_Until_Press" is the caption's own name, built from the name of the button
    // it goes with, and the button is listed separately in the manager's record.
    const QStringList loopCaptions = {"Caption Edit Times", "Caption BUTTON_LoopTimes_Until_Press",
                                      "Caption BUTTON_LoopTimes_Until_Release"};
    // Put together from the common names, the loop captions and the window's own list, in that
    // order. Some names differ only in word order or ending: BUTTON_Start_Record and
    // BUTTON_Record_Start are two items, and so are BUTTON_List_key_sequence_ex and the four names
    // that extend it with _No, _Device, _Action and _Key. "BUTTON_List_MacroName ItemHeight" is
    // one name with a space in it.
    w.push_back({"skin_macro_manager.ini",
                 "macro_manager.skin",
                 QStringList(common) << loopCaptions
                                     << QStringList{"BUTTON_New",
                                                    "BUTTON_Delete",
                                                    "BUTTON_Copy",
                                                    "BUTTON_ExportMacro",
                                                    "BUTTON_ImportMacro",
                                                    "BUTTON_Start_Record",
                                                    "BUTTON_Record_Start",
                                                    "BUTTON_Record_Stop",
                                                    "BUTTON_Delay_ON_OFF",
                                                    "BUTTON_Delay_ON",
                                                    "BUTTON_Delay_OFF",
                                                    "BUTTON_Delay_ON_FIXED",
                                                    "Record After",
                                                    "Record Before",
                                                    "BUTTON_LoopTimes",
                                                    "BUTTON_LoopTimes_Until_Press",
                                                    "BUTTON_LoopTimes_Until_Release",
                                                    "Macro_Select",
                                                    "Insert_Delay",
                                                    "Macro_Item_Delete",
                                                    "Macro_Item_Delete_All",
                                                    "Macro_Item_Insert",
                                                    "Macro_Item_Up",
                                                    "Macro_Item_Down",
                                                    "Edit_Macro_Name",
                                                    "Edit_Times",
                                                    "Edit_Fixed_Delay",
                                                    "BUTTON_List_MacroName",
                                                    "BUTTON_List_MacroName ItemHeight",
                                                    "BUTTON_List_key_sequence_ex",
                                                    "BUTTON_List_key_sequence_ex_No",
                                                    "BUTTON_List_key_sequence_ex_Device",
                                                    "BUTTON_List_key_sequence_ex_Action",
                                                    "BUTTON_List_key_sequence_ex_Key",
                                                    "Caption Macro Select",
                                                    "Caption Macro Name",
                                                    "Caption Insert Option",
                                                    "Caption Delay Time",
                                                    "Caption Record Mode",
                                                    "Caption Macro Data",
                                                    "Caption Delay On",
                                                    "Caption Delay Off",
                                                    "Caption Delay Fixed",
                                                    "Caption Record Before",
                                                    "Caption Record After",
                                                    "Caption Edit Delay",
                                                    "Caption Key SeqEx NO",
                                                    "Caption Key SeqEx Device",
                                                    "Caption Key SeqEx Action",
                                                    "Caption Key SeqEx Key"},
                 {}});
    // The chain works from left to right on one temporary list, so whole lists and single strings
    // can be mixed in it.
    w.push_back({"skin_select_macro.ini",
                 "select_macro.skin",
                 QStringList(common) << loopCaptions << "Macro Select"
                                     << "Repeat Times"
                                     << "Repeat Always"
                                     << "Repeat Break"
                                     << "Caption Macro Select",
                 {}});
    // All of these names but "Insert Mode Select" also occur in the macro manager's record. That
    // is no clash, since each record stands for its own window. Caption Title and Exit are absent,
    // so the common list does not fit.
    w.push_back({"skin_macro_insert.ini",
                 "macro_insert.skin",
                 {"Ok", "Cancel", "BUTTON_Start_Record", "Insert Mode Select", "BUTTON_Delay_ON", "BUTTON_Delay_OFF",
                  "BUTTON_Delay_ON_FIXED", "BUTTON_Delay_ON_OFF", "Caption Delay On", "Caption Delay Off",
                  "Caption Delay Fixed", "Edit_Fixed_Delay"},
                 {}});
    w.push_back(
        {"skin_macro_insert_delay.ini", "macro_insert_delay.skin", {"Caption Delay Fixed", "Edit_Fixed_Delay"}, {}});
    // Two families share the prefix: Profile1 to Profile5, then Profile1_1 to Profile5_1.
    // Underscores are dropped from constants, so Profile1_1 would become Profile11, the same as an
    // eleventh profile's name; with five profiles the two families stay apart.
    w.push_back({"skin_profile_manager.ini",
                 "profile_manager.skin",
                 QStringList(common) << Numbered("Profile", 1, 5) << Numbered("Profile", 1, 5, "_1")
                                     << QStringList{"Profile name", "Gaming path to executeable", "browser",
                                                    "Profile Apply", "Import", "Export", "Caption Profile List",
                                                    "Caption Profile Item", "Caption Profile Name",
                                                    "Caption Hint Profile Name", "Caption Profile Path"},
                 {}});
    // The count runs into two digits without padding, from DeviceSel1 to DeviceSel10, so sorting
    // these names as text would put DeviceSel10 before DeviceSel2.
    w.push_back({"skin_update_hint.ini",
                 "update_hint.skin",
                 QStringList{"Caption Title", "Update", "Download", "Cancel"} << Numbered("DeviceSel", 1, 10),
                 {}});
    // The file name and progress bar names lack the "Update FW" prefix they carry in the main
    // window, and "Borwse" is written in mixed case here, so the two records cannot share these
    // entries.
    w.push_back({"skin_update_exe.ini",
                 "update_exe.skin",
                 {"Caption Title", "Caption Path", "Close", "local file name", "ProgressBar", "Caption State",
                  "Caption Download FileName", "Caption Hint", "Borwse", "Exit"},
                 {}});
    return w;
  }();
  return windows;
}

}  // namespace q905::test
