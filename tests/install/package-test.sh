#!/usr/bin/env bash
# Makes the Debian package from the build and checks it as an archive would: lintian reports no
# error and no warning, the programs carry no debug information, the .deb is at most 10 MB, and
# the control fields and documents are there. Then unpacks it with dpkg-deb -x and runs both
# programs from there, the drawing one as the other finds it beside itself.
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
# grep reads all it is given (no -q): a grep that stops at the first match leaves the writer a
# broken pipe, which pipefail then takes for a failure.
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/larkspin-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/cpack" >/dev/null)
deb=$(ls "$work"/cpack/larkspin-widgets_*.deb)
size=$(stat -c %s "$deb")
((size <= 10 * 1000 * 1000)) || fail "the package is $size bytes, over 10 MB"
echo "package: $size bytes"

[[ $(dpkg-deb -f "$deb" Recommends) == xdg-utils ]] || fail "Recommends is not xdg-utils"
description=$(dpkg-deb -f "$deb" Description)
(($(wc -l <<<"$description") > 3)) || fail "the description is not a real one: $description"

root=$work/root
dpkg-deb -x "$deb" "$root"
for program in larkspin-widgets larkspin-widgets-draw; do
  file=$root/usr/bin/$program
  [[ -x $file ]] || fail "$program is not in the package"
  ! readelf -S "$file" | grep '\.debug_' >/dev/null || fail "$program keeps its debug information"
done
doc=$root/usr/share/doc/larkspin-widgets
head -n1 "$doc/copyright" | grep -x \
  'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' >/dev/null ||
  fail "the copyright file is not in the machine-readable format"
gzip -t "$doc/changelog.gz" "$root/usr/share/man/man1/larkspin-widgets.1.gz" ||
  fail "the changelog or the man page is not compressed"

# The programs run from where the package put them, away from this build.
bin=$root/usr/bin
"$bin/larkspin-widgets" --version | grep '^larkspin-widgets ' >/dev/null || fail "--version"
"$bin/larkspin-widgets" --json gallery | grep '"kind"' >/dev/null || fail "gallery"
"$bin/larkspin-widgets" --no-folder render today --family small --tree | grep '"view"' >/dev/null ||
  fail "render through the drawing program beside it"

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/deps installs it)" >&2
  exit 1
fi
lintian --fail-on error,warning --info "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt" >&2; fail "lintian: errors or warnings"; }
echo "package test passed"
