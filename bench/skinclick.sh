# Sourced by the scripts that drive q905's main window with xdotool (after
# xsession.sh's start_x_session). Needs SKINS (the build's skins folder).
#   wait_main_window NAME         waits for the main window into $window.
#   start_main_window Q905 NAME   starts the program with the emulated
#     keyboard into $pids and $pid, waits for its main window and sets X, Y
#     (its position); NAME prefixes the message when the window stays away.

# Centre of a skin item, "X Y" relative to its window: the item lines read
# "ItemN=NAME[,ONCE],LEFT,TOP,WIDTH,HEIGHT,...".
centre() {
  awk -F'[=,]' -v name="$2" '
    $1 ~ /^Item[0-9]+$/ && $2 == name {
      i = 3; if ($i !~ /^[0-9]+$/) i++
      print int($i + $(i + 2) / 2), int($(i + 1) + $(i + 3) / 2); exit
    }' "$SKINS/$1"
}
click_main() {
  set -- $(centre skin_main.ini "$1")
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
click_page() {  # an item of a page skin, placed at the main window's "Page Pos"
  set -- $(awk -F'[=,]' '$2 == "Page Pos" { print $3, $4; exit }' "$SKINS/skin_main.ini") $(centre "$1" "$2")
  xdotool mousemove $((X + $1 + $3)) $((Y + $2 + $4)) click 1
}

# Waits up to 10 s for the main window into $window; NAME prefixes the
# message when it stays away.
wait_main_window() {
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^Q905$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "$1: the main window did not appear" >&2; exit 2; }
}

start_main_window() {
  "$1" "--emulate=$work/keyboard.state" >/dev/null 2>&1 &
  pid=$!
  pids="$pids $pid"
  wait_main_window "$2"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# The user's key change of the soak: the game mode switch on the assignment
# page set to MODE (On or Off), written with "Apply", back on the lighting
# page (performance is "Page1", lighting "Page2", assignment "Page3").
apply_game_mode() {
  click_main Page3
  click_page Q905/skin_assignment.ini "G Mode $1"
  click_main Apply
  click_main Page2
  xdotool mousemove 0 0
}
