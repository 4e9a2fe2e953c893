#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that both programs, the man page and the
# completion scripts land where a system looks for them, that the installed program runs, and
# that the bash completion loads and completes commands, options and their values.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
# grep reads all it is given (no -q): a grep that stops at the first match leaves the writer a
# broken pipe, which pipefail then takes for a failure.
build=$1
prefix=$(mktemp -d /tmp/larkspin-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/larkspin-widgets bin/larkspin-widgets-draw; do
  [[ -x $prefix/$file ]] || fail "$file is not installed"
done
for file in share/man/man1/larkspin-widgets.1.gz share/man/man1/larkspin-widgets-draw.1.gz \
            share/bash-completion/completions/larkspin-widgets \
            share/zsh/vendor-completions/_larkspin-widgets \
            share/fish/vendor_completions.d/larkspin-widgets.fish; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done

# The installed program finds its drawing program beside it.
"$prefix/bin/larkspin-widgets" --version | grep '^larkspin-widgets ' >/dev/null || fail "--version"
"$prefix/bin/larkspin-widgets" render --help | grep -- '--family' >/dev/null || fail "render --help"

# The man page names every command and the options only the drawing program knows.
man=$prefix/share/man/man1/larkspin-widgets.1.gz
for word in timeline entry render check 'demo\\-folder' '\\-\\-out\\-dir' '\\-\\-force' 'EXIT STATUS'; do
  zcat "$man" | grep -- "$word" >/dev/null || fail "man page lacks $word"
done

# Each shell's script is one it can read (where that shell is installed).
if command -v zsh >/dev/null; then zsh -n "$prefix/share/zsh/vendor-completions/_larkspin-widgets" || fail zsh; fi
if command -v fish >/dev/null; then fish -n "$prefix/share/fish/vendor_completions.d/larkspin-widgets.fish" || fail fish; fi

complete_line() { # the completions bash offers for the words given, the last one being typed
  bash --norc --noprofile -c '
    source "$1"; shift
    complete -p larkspin-widgets >/dev/null || exit 3
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
    _larkspin_widgets
    printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/larkspin-widgets" larkspin-widgets "$@"
}
expect() { # expect WORD -- WORDS...: WORD is among the completions of WORDS
  local want=$1; shift 2
  complete_line "$@" | grep -x -- "$want" >/dev/null || fail "completing '$*' does not offer $want"
}
reject() { # reject WORD -- WORDS...: WORD is not among the completions of WORDS
  local unwanted=$1; shift 2
  ! complete_line "$@" | grep -x -- "$unwanted" >/dev/null || fail "completing '$*' offers $unwanted"
}
expect timeline -- timel
expect --dates -- timeline today --da
expect --family -- render today --fam
expect medium -- render today --family med
expect dark -- render --all --scheme d
expect comingUp -- entry com
expect --folder -- --fo
expect render -- help ren
# It keeps going: after flags, which take no value, and after options with their values.
expect --explain -- timeline today --dates --
expect today -- --json timeline tod
reject gallery -- --json timeline ''
expect --scheme -- render today --family small --sch
expect --json -- --folder /tmp --now 1765530000000 timeline today --
expect --place -- --no-folder entry today --pl
# Value choices: modes, kinds, locales and the zones of the system's database.
expect accented -- render today --mode acc
expect actions -- render act
expect de -- --locale d
expect en_XA -- timeline today --locale en_X
if [[ -f ${TZDIR:-/usr/share/zoneinfo}/Europe/Berlin ]]; then
  expect Europe/Berlin -- --tz Europe/Berl
  expect Europe/Berlin -- timeline today --tz Europe/Ber
fi
reject --explain -- timeline today --place ''
echo "install test passed"
