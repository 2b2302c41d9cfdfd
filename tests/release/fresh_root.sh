#!/usr/bin/env bash
# The Debian package on a fresh Debian 12: a minimal root made with
# debootstrap, the package installed there with apt (which pulls its
# dependencies), the installed game started from its menu entry's Exec line
# on an Xvfb display until the title shows, `puddlestep-stage check` run on
# the installed stages, then `apt remove --purge` leaving no file of the
# package behind (the player's own record in their home folder stays, as
# every program's per-user files do).
#   fresh_root.sh <puddlestep_VERSION_amd64.deb> <output folder>
#   fresh_root.sh --base-only <output folder>
# (the second makes the base root alone, if it is not there yet: the test
# command fetches it while its builds keep the processor busy).
# Needs root (debootstrap, chroot, mount); CI runs as root, anyone else is
# told it was skipped. The base root comes from the archive the host's apt
# uses, read from its sources at run time, and is kept once per user in
# ${XDG_CACHE_HOME:-~/.cache}/puddlestep/debian-root/<suite>-minbase-<key>.tar
# (the key covers the suite, the variant, the archive and debootstrap's
# version), beside the packages apt downloaded into it; each run unpacks a
# copy of its own.
set -euo pipefail

base_only=0
if [ "${1:-}" = "--base-only" ]; then
  base_only=1
  deb=""
else
  deb=$(realpath "$1")
fi
out=$(realpath -m "$2")
mkdir -p "$out"
game=""
e2e_name=fresh_root
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_root: SKIPPED: making and entering a Debian root needs root (CI runs as root)"
  exit 0
fi
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
if [ "$base_only" -eq 0 ]; then run_in_xvfb "$@"; fi
rm -f "$out"/*.png "$out"/*.log

suite=bookworm
# timed WHAT COMMAND...: runs the command and prints its time on the
# script's own output (fd 3), whatever the command's output is sent to.
exec 3>&1
timed() {
  local what=$1 started=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "fresh_root: $what: $((SECONDS - started)) s" >&3
  return "$status"
}

# --- the host's Debian archive ---------------------------------------------------
# The host's apt sources that name the suite, as one-line entries of binary
# packages only; read from its deb822 files and its one-line files.
host_sources() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      function flush() {
        if (uris != "" && types ~ /(^| )deb( |$)/)
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
            if (s[j] ~ "^" suite "($|-)") print "deb " u[i] " " s[j] " " comps
        uris = ""; types = ""; comps = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0; nu = split(uris, u, /[[:space:]]+/) }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); ns = split($0, s, /[[:space:]]+/) }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      END { flush() }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    grep -E "^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+$suite(-[a-z]+)?[[:space:]]" "$file" |
      sed -E 's/^deb[[:space:]]+\[[^]]*\][[:space:]]+/deb /' || true
  done
}
sources=$(host_sources | awk '!seen[$0]++')
mirror=$(awk -v suite="$suite" '$3 == suite { print $2; exit }' <<<"$sources")
[ -n "$mirror" ] || fail "the host's apt sources name no archive of $suite"

# --- the base root, once per user ----------------------------------------------------
cache=${XDG_CACHE_HOME:-$HOME/.cache}/puddlestep/debian-root
mkdir -p "$cache/archives/partial"
key="$suite minbase $mirror $(dpkg-query -W -f='${Version}' debootstrap)"
base=$cache/$suite-minbase-$(sha1sum <<<"$key" | cut -c1-12).tar
exec {lock}>"$cache/.lock"
if ! flock -n "$lock"; then
  echo "fresh_root: waiting for another run making the base root in $cache"
  flock "$lock"
fi
if [ ! -f "$base" ]; then
  make_base() {
    local staging
    staging=$(mktemp -d "$cache/staging.XXXXXX")
    debootstrap --variant=minbase "$suite" "$staging" "$mirror" >"$out/debootstrap.log" 2>&1 ||
      { tail -n 20 "$out/debootstrap.log" >&2; rm -rf --one-file-system "$staging"; fail "debootstrap failed"; }
    tar -C "$staging" --numeric-owner -cf "$base.partial" .
    rm -rf --one-file-system "$staging"
    echo "$key" >"$base.key"
    mv "$base.partial" "$base"
  }
  timed "base root made with debootstrap from $mirror" make_base
fi
flock -u "$lock"
[ "$base_only" -eq 0 ] || exit 0

# --- this run's root ---------------------------------------------------------------------
root=$(mktemp -d "${TMPDIR:-/tmp}/puddlestep-root.XXXXXX")
chmod 755 "$root" # apt's downloads run as its own user
mounts=()
cleanup_root() {
  local m
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
  # Never past a mount that is still there.
  rm -rf --one-file-system "$root"
}
at_exit cleanup_root
timed "root unpacked" tar -C "$root" --numeric-owner -xf "$base"
printf '%s\n' "$sources" >"$root/etc/apt/sources.list"
rm -f "$root"/etc/apt/sources.list.d/*
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
# The packages apt fetched before: nothing downloaded twice.
mount --bind "$cache/archives" "$root/var/cache/apt/archives" && mounts+=("$root/var/cache/apt/archives")
# The display's socket and cookie, for the game inside.
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounts+=("$root/tmp/.X11-unix")
cp "$XAUTHORITY" "$root/tmp/xauthority"
cp "$deb" "$root/tmp/"
# A player's PATH on Debian (login.defs), which holds /usr/games.
PLAYER_PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
inside() { chroot "$root" env -i PATH="/usr/sbin:/sbin:$PLAYER_PATH" HOME=/root LANG=C.UTF-8 "$@"; }
apt_inside() { inside env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=0 "$@"; }

timed "apt-get update" apt_inside update -qq >"$out/apt-update.log" 2>&1 ||
  { cat "$out/apt-update.log" >&2; fail "apt-get update failed"; }
before=$out/files-before.txt
files_of_root() { (cd "$root" && find . -xdev \( -path ./proc -o -path ./var/cache/apt -o -path ./tmp \) -prune -o -print | LC_ALL=C sort); }
files_of_root >"$before"
timed "apt install of the package and its dependencies" apt_inside install -y "./tmp/$(basename "$deb")" \
  >"$out/apt-install.log" 2>&1 || { tail -n 30 "$out/apt-install.log" >&2; fail "apt install failed"; }
inside dpkg -L puddlestep >"$out/package-files.txt"
echo "fresh_root: $(grep -c '^Setting up' "$out/apt-install.log") packages set up"

# --- started as the menu starts it -----------------------------------------------------------
desktop=$root/usr/share/applications/io.github.puddlestep.puddlestep.desktop
[ -f "$desktop" ] || fail "no menu entry installed"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
mapfile -t command < <(python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.argv[1])))' "$exec_line")
[ "${command[0]}" = /usr/games/puddlestep ] || fail "the menu entry starts '${command[0]}'"
log=$out/menu.log
started=$SECONDS
chroot "$root" env -i PATH="$PLAYER_PATH" HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" XAUTHORITY=/tmp/xauthority \
  SDL_AUDIODRIVER=dummy "${command[@]}" >"$log" 2>&1 </dev/null &
pid=$!
await_window
# The title: the game's own picture of it, at the window's size.
read_geometry
convert "$(dirname "$0")/../../docs/screenshots/1-title.png" -resize "${WIDTH}x${HEIGHT}!" "$out/reference-title.png"
wait_for_shot title 120 "the title in the installed game's window" looks_like reference-title
echo "fresh_root: the title showed $((SECONDS - started)) s after the start"
close_game
# The player's record, in their own data folder: the installed game keeps
# it there. Like any program's per-user files it is the player's to keep or
# delete; dpkg never touches a home folder, so the purge below leaves it.
player_data=./root/.local/share/puddlestep
[ -f "$root/$player_data/record.txt" ] || fail "the installed game kept no record in $player_data"
# Quiet as the menu starts it: problems only (a system this bare may have
# no OpenGL driver, and the game says it draws in software).
diagnostic='^(migi|hidari|-?[0-9]+ hit!|\[[-0-9.]+\],\[[-0-9.]+\]|G-+O-+A-+L|fjilidhshifh[0-9]+|-?[0-9]+,-?[0-9]+|-?[0-9.]+|getStageItem)$'
if grep -qE "$diagnostic" "$log"; then fail "diagnostic lines from the menu entry's game"; fi
if [ -s "$log" ]; then echo "fresh_root: the game reported: $(paste -sd '|' "$log")"; fi

# --- the stage tool on the installed stages ---------------------------------------------------
inside puddlestep-stage check >"$out/stage-check.log" 2>&1 || fail "puddlestep-stage check failed: $(cat "$out/stage-check.log")"
[ ! -s "$out/stage-check.log" ] || fail "puddlestep-stage check has remarks: $(cat "$out/stage-check.log")"
[ "$(inside puddlestep --version)" = "puddlestep $(dpkg-deb -f "$deb" Version)" ] || fail "wrong version installed"

# --- purged --------------------------------------------------------------------------------------------
timed "apt remove --purge" apt_inside remove --purge -y puddlestep >"$out/apt-remove.log" 2>&1 ||
  { cat "$out/apt-remove.log" >&2; fail "apt remove --purge failed"; }
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$root$path" ] && ! grep -qxF ".$path" "$before"; then echo "$path"; fi
done <"$out/package-files.txt" >"$out/left-behind.txt"
left=$( (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path "$player_data" \) -prune -o -iname '*puddlestep*' -print) )
if [ -s "$out/left-behind.txt" ] || [ -n "$left" ]; then
  fail "left behind after the purge: $(cat "$out/left-behind.txt") $left"
fi
echo "fresh_root: installed, started, checked and purged without a trace"
