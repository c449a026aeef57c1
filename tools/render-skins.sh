#!/bin/sh
# Renders every window of the default skin set to PNG with q905-skinview:
# each window once with its item names as captions, and once with one item
# hovered and others checked or pressed, so the looks can be reviewed.
#
#   tools/render-skins.sh [BUILD-DIR] [OUT-DIR]
#
# BUILD-DIR defaults to ./build, OUT-DIR to /tmp/q905-skin-renders.
set -eu
build=${1:-build}
out=${2:-/tmp/q905-skin-renders}
view="$build/bin/q905-skinview"
skins="$build/bin/skins"
if [ ! -x "$view" ] || [ ! -d "$skins" ]; then
  echo "render-skins: build q905-skinview and the skins first (cmake --build $build)" >&2
  exit 1
fi
mkdir -p "$out"

# skin file | hovered item | checked items (comma separated) | pressed item
while IFS='|' read -r skin hot checked pressed; do
  [ -z "$skin" ] && continue
  name=$(echo "$skin" | sed 's|/|_|g; s|\.ini$||')
  "$view" --skins "$skins" "$skin" -o "$out/$name.png" --names --shape
  set -- --skins "$skins" "$skin" -o "$out/$name-states.png" --names --shape
  [ -n "$hot" ] && set -- "$@" --hot "$hot"
  [ -n "$pressed" ] && set -- "$@" --pressed "$pressed"
  if [ -n "$checked" ]; then
    old_ifs=$IFS
    IFS=','
    for item in $checked; do set -- "$@" --checked "$item"; done
    IFS=$old_ifs
  fi
  "$view" "$@"
done <<'TABLE'
skin_main.ini|Ok|Page1|Apply
skin_message.ini|Ok||Cancel
skin_message_hint.ini|Ok||
skin_synchronize.ini|Device Icon Mouse|Device Icon Keyboard,[0][3],Led RGB Mode,custom color|Ok
skin_lanuch_program.ini|browser||Ok
skin_send_string.ini|Ok||Cancel
skin_shortcut.ini|Shift|Ctrl,Alt|Ok
skin_fire_button.ini|btn||Ok
skin_fire_keyboard.ini|Ok||Cancel
skin_macro_manager.ini|BUTTON_New|BUTTON_LoopTimes,BUTTON_Delay_ON,Record After,BUTTON_Delay_ON_OFF|Macro_Item_Up
skin_select_macro.ini|Macro Select|Repeat Times|Ok
skin_macro_insert.ini|Insert Mode Select|BUTTON_Delay_OFF|Ok
skin_macro_insert_delay.ini|||
skin_profile_manager.ini|Profile3|Profile1|Profile Apply
skin_update_hint.ini|DeviceSel2|DeviceSel1|Update
skin_update_exe.ini|Close||
Q905/skin_performance.ini|||
Q905/skin_backlight.ini|Basic Color2|Basic Color1,LightEffect|Backlight Effect
Q905/skin_assignment.ini|Macro Button2|G Mode On,G Mode Option Dis win|Macro Button1
Q905/skin_keyboard.ini|KEY_W|KEY_A,KEY_S,KEY_D,KEY_ENTER|KEY_G1
TABLE
echo "render-skins: PNGs in $out"
