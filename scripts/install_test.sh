#!/usr/bin/env bash
# Installs the built game into a temporary prefix, makes the prefix
# read-only, and starts the installed game from its desktop entry's Exec line
# twice, headless: everything the runs write must land in the player's folder
# ($XDG_DATA_HOME/zorvel/) and the second run must read the scores back.
# The score server's systemd unit must pass systemd-analyze verify where
# systemd is installed. Then builds the Debian package, compares it with the
# install and, where lintian is installed, has it judge the package.
#   scripts/install_test.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
APP=net.quillon50.zorvelkeep
WORK=$(mktemp -d /tmp/zorvel-install-XXXXXX)
P=$WORK/prefix
trap 'chmod -R u+w "$WORK" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$P" > /dev/null
for f in games/zorvel share/games/zorvel/Files/214/level.dat share/games/zorvel/Files/Common/icons.png \
         share/applications/$APP.desktop share/metainfo/$APP.metainfo.xml \
         share/icons/hicolor/{64x64,128x128,256x256}/apps/$APP.png \
         share/doc/zorvel/README.md share/doc/zorvel/copyright share/doc/zorvel/FONTS.txt \
         share/doc/zorvel/changelog.gz share/man/man6/zorvel.6.gz \
         games/zorvel-server lib/systemd/system/zorvel-server.service; do
  [ -f "$P/$f" ] || fail "$f was not installed"
done
ls "$P"/share/doc/zorvel/LICENSE-*.txt > /dev/null || fail "no font licences under share/doc"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$P/share/applications/$APP.desktop" || fail "desktop entry does not validate"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$P/share/metainfo/$APP.metainfo.xml" > "$WORK/appstream.txt" ||
    { cat "$WORK/appstream.txt"; fail "metainfo does not validate"; }
fi
UNIT=$P/lib/systemd/system/zorvel-server.service
grep -q "^ExecStart=$P/games/zorvel-server " "$UNIT" || fail "the unit does not start the installed server"
if command -v systemd-analyze > /dev/null; then
  # Unknown or misspelt settings are only warned about: any word counts.
  # (Its manual page is checked below, not where man would look.)
  verify=$(systemd-analyze verify --man=no "$UNIT" 2>&1) || fail "systemd-analyze verify failed: $verify"
  [ -z "$verify" ] || fail "systemd-analyze verify: $verify"
else
  echo "install test: no systemd-analyze here, the unit is not verified" >&2
fi

chmod -R a-w "$P"
listing() { (cd "$P" && find . -printf '%p %s %T@\n' | sort); }
listing > "$WORK/before.txt"

# The command line, without a window.
GAME=$P/games/zorvel
out=$("$GAME" --help) || fail "--help did not exit 0"
grep -q -- "--data DIR" <<< "$out" || fail "--help does not list --data"
"$GAME" --version | grep -q "^zorvel (Zorvel Keep) [0-9]" || fail "--version"
set +e
"$GAME" --no-such-option > "$WORK/out.txt" 2> "$WORK/err.txt"; rc=$?
set -e
[ $rc -eq 2 ] || fail "an unknown option exited $rc, not 2"
[ -s "$WORK/out.txt" ] && fail "an unknown option printed on standard output"
grep -q "^Usage: zorvel" "$WORK/err.txt" || fail "an unknown option did not print the usage on standard error"
set +e
"$GAME" --data "$WORK/missing" 2> "$WORK/err.txt"; rc=$?
set -e
[ $rc -ne 0 ] || fail "--data at a missing folder exited 0"
grep -q "no data folder at $WORK/missing" "$WORK/err.txt" || fail "--data at a missing folder: $(cat "$WORK/err.txt")"

# Each manual page tells every option its program's --help lists.
manual_covers_help() {
  local page=$1 program=$2 option told
  [ -f "$page" ] || fail "${page#$P/} was not installed"
  # The options the page heads a paragraph with (.B or .BI \-\-name).
  told=$(zcat "$page" | sed -n 's/^\.BI\{0,1\} \\-\\-\([a-z-]*\).*/--\1/p')
  for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qxF -- "$option" <<< "$told" || fail "${page#$P/} does not tell $option"
  done
}
manual_covers_help "$P/share/man/man6/zorvel.6.gz" "$GAME"
if [ -x "$P/games/zorvel-server" ]; then
  manual_covers_help "$P/share/man/man6/zorvel-server.6.gz" "$P/games/zorvel-server"
fi
# The copyright file names every font the game ships.
for font in "$P"/share/games/zorvel/Files/Common/*.ttf; do
  name=$(basename "$font" | tr ' ' '?')
  grep -qxF "Files: data/Files/Common/$name" "$P/share/doc/zorvel/copyright" ||
    fail "the copyright file does not name $(basename "$font")"
done

# The installed game as the desktop starts it, headless; a stop signal after
# loading saves and ends it as closing its window does.
EXEC=$(sed -n 's/^Exec=//p' "$P/share/applications/$APP.desktop")
HOME_DIR=$WORK/home
MINE=$WORK/xdg/zorvel
mkdir -p "$HOME_DIR"
run_game() {
  env HOME="$HOME_DIR" XDG_DATA_HOME="$WORK/xdg" PATH="$P/games:$PATH" SDL_VIDEODRIVER=dummy \
      SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null sh -c "cd \"$HOME_DIR\" && exec $EXEC" \
      > "$WORK/game.out" 2>&1 &
  local pid=$! waited=0
  until grep -qs "Finished Loading" "$MINE/Debug.txt"; do
    sleep 0.2
    waited=$((waited + 1))
    [ $waited -lt 150 ] || { kill -KILL $pid; fail "the installed game did not finish loading"; }
  done
  sleep 0.5
  kill -TERM $pid
  wait $pid || fail "the installed game ended with $? after a stop signal"
}
run_game
for f in Setup.ini Debug.txt 214/nuscores.dat; do
  [ -f "$MINE/$f" ] || fail "$f was not written in the player's folder"
done
grep -q "^\[Graphics\]" "$MINE/Setup.ini" || fail "Setup.ini is not a set-up file"
[ -e "$MINE/214/crash.dat" ] && fail "the crash marker was left behind"
# A score file holding a record: the second run reads it and saves it back.
"$BUILD/score_fixture" "$WORK/nuscores.dat" || fail "could not make the score file"
cp "$WORK/nuscores.dat" "$MINE/214/nuscores.dat"
rm "$MINE/Debug.txt"
run_game
cmp -s "$WORK/nuscores.dat" "$MINE/214/nuscores.dat" || fail "the second run lost the scores"
listing > "$WORK/after.txt"
diff "$WORK/before.txt" "$WORK/after.txt" > /dev/null || fail "the runs wrote under the prefix"
# (Audio libraries may keep their own settings under ~/.config.)
[ -z "$(find "$HOME_DIR" -name Setup.ini -o -name Debug.txt -o -name nuscores.dat -o -name 'Screenshot*')" ] ||
  fail "the runs wrote into the launch folder"

# The package holds what the install holds and names its dependencies.
if command -v dpkg-deb > /dev/null; then
  cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" > "$WORK/cpack.txt" 2>&1 ||
    { cat "$WORK/cpack.txt"; fail "cpack failed"; }
  DEB=$(ls "$WORK"/pkg/zorvel_*.deb)
  dpkg-deb --fsys-tarfile "$DEB" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort > "$WORK/deb.txt"
  (cd "$P" && find . -type f | sed 's|^\./||' | sort) > "$WORK/install.txt"
  diff "$WORK/install.txt" "$WORK/deb.txt" || fail "the package's files differ from the install's"
  depends=$(dpkg-deb -f "$DEB" Depends)
  for lib in libsdl2 libpng16 libfreetype6 libvorbisfile3 libc6; do
    grep -q "$lib" <<< "$depends" || fail "the package does not depend on $lib: $depends"
  done
  dpkg-deb -f "$DEB" Recommends | grep -q libopenal1 || fail "the package does not recommend OpenAL"
  unit=$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/lib/systemd/system/zorvel-server.service)
  grep -q '^ExecStart=/usr/games/zorvel-server ' <<< "$unit" || fail "the packaged unit does not start /usr/games/zorvel-server"
  dpkg-deb -f "$DEB" Description | grep -q '^ ;' && fail "the package's description is broken into list items"
  version=$(dpkg-deb -f "$DEB" Version)
  zcat "$P/share/doc/zorvel/changelog.gz" | head -n 1 | grep -q "^zorvel ($version) " ||
    fail "the changelog's latest entry is not version $version"
  # Debian's own judgement: no error and no warning, apart from tags about
  # the shipped fonts themselves (their makers' embedding flags).
  if command -v lintian > /dev/null; then
    LINTIAN_ALLOWED='truetype-font-prohibits-installable-embedding'
    lintian --fail-on none --tag-display-limit 0 "$DEB" > "$WORK/lintian.txt" 2>&1 ||
      { cat "$WORK/lintian.txt"; fail "lintian did not run"; }
    if grep -E '^[EW]: ' "$WORK/lintian.txt" | grep -vE ": ($LINTIAN_ALLOWED)( |$)"; then
      fail "lintian finds fault with the package"
    fi
  fi
fi
echo "install test: passed"
