#!/bin/bash
# The bash completion of q905ctl, driven as bash drives it: each case is a
# command line (the word being completed last) and a word the offers must
# hold. Macro names come from "q905ctl macro list", a stand-in here.
#   completion.sh COMPLETION_FILE
# Exits 77 (skipped) without bash-completion.
completion=$1
[ -f /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is missing"; exit 77; }
# shellcheck disable=SC1091
. /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
. "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# A q905ctl whose "macro list" has two macros, one with spaces in its name;
# it notes the options it was given.
cat > "$work/bin/q905ctl" <<'FAKE'
#!/bin/sh
echo "$*" >> "$(dirname "$0")/calls"
case "$*" in
  *"macro list") printf '1: Rapid fire (4 events)\n2: Combo (12 events)\n' ;;
esac
FAKE
chmod +x "$work/bin/q905ctl"
PATH="$work/bin:$PATH"

offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _q905ctl 2>/dev/null  # compopt refuses outside a real completion
  printf '%s\n' "${COMPREPLY[@]}"
}

status=0
expect() {
  local want=$1
  shift
  if ! offers "$@" | grep -qxF -- "$want"; then
    echo "FAIL: '$*' does not offer '$want' (offers: $(offers "$@" | tr '\n' ' '))"
    status=1
  fi
}

expect probe q905ctl pr
expect record q905ctl re
expect firmware q905ctl fi
expect check q905ctl firmware ""
expect update q905ctl firmware ""
expect --yes q905ctl firmware update --
expect --seconds q905ctl record --
expect --emulate-descriptor= q905ctl --emulate-d
expect 2 q905ctl key set 1 ""

# The macro names of the configuration being completed, from its options.
expect "Rapid fire" q905ctl --config /some/dir macro export ""
expect Combo q905ctl --emulate=s key set 1 1 1 MacroSelect C
grep -qxF -- "--config /some/dir macro list" "$work/bin/calls" || { echo "FAIL: the macro list ran without --config"; status=1; }
grep -qxF -- "--emulate=s macro list" "$work/bin/calls" || { echo "FAIL: the macro list ran without --emulate"; status=1; }
[ "$status" -eq 0 ] && echo "completion: every case offers its word"
exit "$status"
