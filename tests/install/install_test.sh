#!/usr/bin/env bash
# The game as a user gets it: installed into a temporary prefix, and packaged as a .deb and
# unpacked. Each copy must find its own content from another working directory, win a
# shipped level with its replay, report its version, keep its log in the data directory and
# name a missing content folder; sources outside a checkout build with an unknown commit. The launcher entry, the AppStream file, the man pages and the
# package are checked by Debian's validators where they are installed.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_output TEXT COMMAND...: runs the command and checks that its output contains TEXT.
expect_output() {
  local text=$1
  shift
  local output code=0
  output=$("$@" 2>&1) || code=$?
  if [[ $output != *"$text"* ]]; then
    fail "$* (exit $code) did not print '$text':"
    echo "$output" | tail -n 20
  fi
}

# check_game ROOT: the game installed under ROOT/bin with its content in ROOT/share/lotfill,
# the version of every program there, and the level tool on a shipped level.
check_game() {
  local root=$1
  local game=$root/bin/lotfill
  local levels=$root/share/lotfill/levels
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  expect_output "result: won" "$game" --headless --level "$levels/008.json" --replay "$levels/008.replay.json"
  for program in "$root"/bin/*; do
    expect_output "$(basename "$program") $version (commit " "$program" --version
  done
  if [ -x "$root/bin/lotfill-levels" ]; then
    expect_output "$levels/008.json: ok" "$root/bin/lotfill-levels" validate "$levels/008.json"
  fi

  # A run that plays the first scene reads the installed data assets and writes its log file.
  local data=$work/data-${root##*/}
  expect_output "Stopped after 3 frames" "$game" --headless --frames 3 --data-dir "$data"
  if ! grep -q "Content: $root/share/lotfill" "$data/lotfill.log" 2>/dev/null; then
    fail "$game did not log its installed content folder into $data/lotfill.log"
  fi

  # Without its content the game names the folder it expected; --content-dir points elsewhere.
  mv "$root/share/lotfill" "$root/share/moved"
  expect_output "no content folder at $root/share/lotfill" "$game" --headless --frames 1 --data-dir "$data"
  expect_output "result: won" "$game" --headless --content-dir "$root/share/moved" \
    --level "$root/share/moved/levels/003.json" --replay "$root/share/moved/levels/003.replay.json"
  mv "$root/share/moved" "$root/share/lotfill"
  cd "$work"
}

# validate TOOL ARGUMENTS...: runs a validator, or says it is skipped when it is not installed.
validate() {
  if ! command -v "$1" >/dev/null; then
    echo "skipped: $1 is not installed"
    return
  fi
  local output
  if ! output=$("$@" 2>&1); then
    fail "$*:"
    echo "$output"
  fi
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
check_game "$prefix"

validate desktop-file-validate "$prefix"/share/applications/*.desktop
validate appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
for program in "$prefix"/bin/*; do
  page=$(find "$prefix/share/man" -name "$(basename "$program").*.gz" | head -n 1)
  if [ -z "$page" ]; then
    fail "no man page for $(basename "$program")"
  elif command -v man >/dev/null; then
    # man --warnings reports the page's formatting mistakes on standard error.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
  fi
done
for size in 16 24 32 48 64 128 256 512; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/com.orvelgames.Lotfill.png" ] || fail "no ${size}px icon"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/com.orvelgames.Lotfill.svg" ] || fail "no scalable icon"

# The Debian package, built by CPack from the same build, unpacked and played.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
  fail "cpack -G DEB"
  cat "$work/cpack.log"
}
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libfontconfig1; do
    [[ $depends == *"$library"* ]] || fail "the package does not depend on $library: $depends"
  done
  dpkg-deb -x "$deb" "$work/unpacked"
  check_game "$work/unpacked/usr"
  validate lintian --fail-on error --suppress-tags initial-upload-closes-no-bugs "$deb"
fi

# Sources outside a git checkout (a tarball, the package's sources) build with the commit
# "unknown", also when unpacked inside another checkout.
mkdir -p "$work/checkout/tarball"
git -C "$work/checkout" init -q
cmake -DSOURCE_DIR="$work/checkout/tarball" -DOUTPUT="$work/build_info.h" -DVERSION="$version" \
  -P "$source_dir/cmake/BuildInfo.cmake"
grep -q '#define LOTFILL_COMMIT "unknown"' "$work/build_info.h" || fail "build info outside a checkout: $(cat "$work/build_info.h")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install and package: all checks passed"
