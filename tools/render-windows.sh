#!/bin/sh
# Opens every window and state of the program under Xvfb with icewm and the
# emulated keyboard, in English and Portuguese, and writes one PNG per window
# and language plus a contact sheet of them all, so a change to the look is
# seen whole.
#
#   tools/render-windows.sh [BUILD-DIR] [OUT-DIR] [LANGUAGES]
#
# BUILD-DIR defaults to ./build, OUT-DIR to /tmp/q905-window-renders,
# LANGUAGES to "en pt". Needs Xvfb, icewm, xdotool, xwininfo and ImageMagick
# (import, convert, montage). The contact sheet is OUT-DIR/contact-sheet.png.
set -eu
build=${1:-build}
out=${2:-/tmp/q905-window-renders}
languages=${3:-en pt}
q905="$build/bin/q905"
skins="$build/bin/skins"
for tool in Xvfb icewm xdotool xwininfo import convert montage; do
  command -v "$tool" >/dev/null 2>&1 || { echo "render-windows: $tool is missing" >&2; exit 1; }
done
if [ ! -x "$q905" ] || [ ! -d "$skins" ]; then
  echo "render-windows: build q905 first (scripts/dev build)" >&2
  exit 1
fi
mkdir -p "$out"
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
server=
manager=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A display number nobody uses.
display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display"
tries=0
until xwininfo -root >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -gt 50 ] && { echo "render-windows: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
HOME="$work" icewm >/dev/null 2>&1 &
manager=$!
sleep 1

# The centre of an item of a skin file, in the window: "X Y".
item_centre() {
  line=$(grep -m1 "^Item[0-9]*=$2," "$skins/$1" | cut -d= -f2-)
  # Words such as ONCE may stand between the name and the rectangle.
  echo "$line" | awk -F, '{ n = 0; for (i = 2; i <= NF; ++i) if ($i ~ /^-?[0-9]+$/) v[n++] = $i
                           printf "%d %d\n", v[0] + v[2] / 2, v[1] + v[3] / 2 }'
}

main_window() { xdotool search --onlyvisible --name '^Q905$' 2>/dev/null | head -n 1; }

# Clicks an item of the main window; page items lie at the page area's place.
click_main() {
  window=$(main_window)
  [ -z "$window" ] && return 1
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }')"
  set -- $(item_centre "$1" "$2") "${3:-0}" "${4:-0}"
  xdotool mousemove $((wx + $1 + $3)) $((wy + $2 + $4))
  sleep 0.4
  xdotool click 1
  sleep 0.5
}

# Starts the program in a fresh configuration of the language, with the
# words of the environment given, and waits for its main window.
start() {
  language=$1
  shift
  config="$work/config-$language"
  rm -rf "$config" "$work/state"
  mkdir -p "$config/q905"
  # The system's language at a first start chooses the table.
  case "$language" in
    pt) locale=pt_PT.UTF-8 ;;
    *) locale=en_US.UTF-8 ;;
  esac
  # A runtime folder of its own: a copy the user runs elsewhere is not asked.
  env XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL= LC_MESSAGES= LANG="$locale" "$@" "$q905" --emulate="$work/state" >/dev/null 2>&1 &
  program=$!
  # A dialog opened at the start comes before the main window.
  if [ $# -gt 0 ]; then
    sleep 3
    return 0
  fi
  tries=0
  until [ -n "$(main_window)" ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && { echo "render-windows: the main window did not open" >&2; return 1; }
    sleep 0.1
  done
  sleep 1
}

# SIGTERM first; a program held in a dialog's loop that does not end within
# three seconds is killed.
stop() {
  kill "$program" 2>/dev/null || true
  tries=0
  while kill -0 "$program" 2>/dev/null && [ "$tries" -lt 30 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  kill -KILL "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}

shot() {
  xdotool mousemove 1590 990
  sleep 0.8
  import -window root "$out/$1.png"
}

for language in $languages; do
  start "$language"
  click_main skin_main.ini Page1 && shot "main-performance-$language"
  click_main skin_main.ini Page2 && shot "main-lighting-$language"
  click_main skin_main.ini Page3 && shot "main-assignment-$language"
  # A key that takes a click (F1) under the pointer: the view lies at the
  # lighting page's "Keyboard Pos" within the page area.
  window=$(main_window)
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }')"
  page=$(grep -m1 '^Item[0-9]*=Page Pos,' "$skins/skin_main.ini" | cut -d, -f2,3 | tr , ' ')
  view=$(grep -m1 '^Item[0-9]*=Keyboard Pos,' "$skins/Q905/skin_backlight.ini" | cut -d, -f2,3 | tr , ' ')
  set -- $page $view $(item_centre Q905/skin_keyboard.ini KEY_F1)
  xdotool mousemove $((wx + $1 + $3 + $5)) $((wy + $2 + $4 + $6))
  sleep 0.8
  import -window root "$out/main-assignment-hover-$language.png"
  # The tray icon is the program's one small window; its menu.
  for id in $(xdotool search --onlyvisible --classname q905 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -le 64 ]; then
      xdotool mousemove --window "$id" 4 4 click 3
      sleep 0.5
      xdotool mousemove_relative 0 -2
      import -window root "$out/tray-menu-$language.png"
      xdotool key Escape
      sleep 0.3
      break
    fi
  done
  # The update tool's hint balloon, shown while the pointer rests on it.
  window=$(main_window)
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }')"
  set -- $(item_centre skin_main.ini "Update Tool")
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 2
  import -window root "$out/hint-$language.png"
  click_main skin_main.ini "Profile Management" && sleep 0.5 && shot "profile-manager-$language"
  stop

  start "$language"
  click_main skin_main.ini "Light Sync" && sleep 0.5 && shot "light-sync-$language"
  stop

  start "$language"
  click_main skin_main.ini "Update Button" && sleep 0.5 && shot "update-$language"
  stop

  start "$language"
  click_main skin_main.ini "RESET DEFAULT" && sleep 0.5 && shot "message-$language"
  stop

  for dialog in HotKey MouseBtnRepeat KeyboardRepeat MacroManagement AssignLaunch AssignString; do
    start "$language" Q905_OPEN_ASSIGNMENT="$dialog:0"
    shot "$(echo "$dialog" | tr 'A-Z' 'a-z')-$language"
    if [ "$dialog" = AssignLaunch ]; then
      # The program file dialog, Qt's own window in the skin's palette.
      window=$(xdotool getactivewindow 2>/dev/null || true)
      if [ -n "$window" ]; then
        eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "wx=" $4 } /Absolute upper-left Y/ { print "wy=" $4 }')"
        set -- $(item_centre skin_lanuch_program.ini browser)
        xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
        sleep 1.5
        shot "file-dialog-$language"
      fi
    fi
    stop
  done
done

# Each window with its name under it; the pictures are cut to what lies
# above the task bar.
rm -f "$out/contact-sheet.png"
montage -label '%t' "$out"/*-*.png -crop 1600x960+0+0 -tile 4x -geometry 400x240+6+6 -background '#202020' \
  -fill '#d0d0d0' -pointsize 14 "$out/contact-sheet.png"
echo "render-windows: $(ls "$out" | grep -c -- '-.*\.png$') pictures and $out/contact-sheet.png"
