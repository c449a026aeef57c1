#!/bin/sh
# Every command and option that "q905ctl --help" names is in the manual page
# and in the bash completion.
#   coverage.sh Q905CTL MANUAL_PAGE COMPLETION
set -eu
help=$("$1" --help)
page=$(cat "$2")
completion=$(cat "$3")
status=0
# The options: every --word of the help's option lines.
for option in $(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  printf '%s' "$page" | grep -q -- "$escaped" || { echo "FAIL: $option is not in the manual page"; status=1; }
  printf '%s' "$completion" | grep -q -- "$option" || { echo "FAIL: $option is not in the completion"; status=1; }
done
# The commands: the first word of every command line of the help.
for command in $(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' | sort -u); do
  printf '%s' "$page" | grep -q -- "^\.B[IR]* \"*$command" || { echo "FAIL: $command is not in the manual page"; status=1; }
  printf '%s' "$completion" | grep -q -- "commands=\".*$command" || { echo "FAIL: $command is not in the completion"; status=1; }
done
[ "$status" -eq 0 ] && echo "coverage: every command and option is documented and completed"
exit "$status"
