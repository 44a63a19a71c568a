#!/usr/bin/env bash
# The package as a user gets it: built by CPack from the build folder, passed
# by lintian without an error or a warning, installed with apt-get, checked by
# the desktop-entry and AppStream validators, its manual pages read, the
# maker's kit run as a maker runs it (--check on the demo, --new-product and
# --check on a new product), the installed demo product walked offscreen by
# the installed tour exactly where the menu entry starts it, and the package
# removed again, whatever happened. Needs root (apt-get, and a network namespace of its own
# in which the installed receiver listens on the demo's address).
#
#   bash tests/package/installed_tour.sh [BUILD-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
package=vexa-registration
application=/usr/share/applications/org.example.VexaRegistration.desktop
metainfo=/usr/share/metainfo/org.example.VexaRegistration.metainfo.xml

installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "$package is installed on this machine already: this test installs and removes it itself" >&2
  exit 1
fi

echo "== the package"
rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/${package}_*.deb)
echo "$deb"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== lintian"
lintian --fail-on error,warning --no-tag-display-limit "$deb" 2> >(grep -v 'root privileges' >&2)

work=$(mktemp -d "${TMPDIR:-/tmp}/vexa-package.XXXXXX")
packages_before="$work/packages-before"
dpkg-query -W -f='${Package} ${Version} ${Status}\n' | sort >"$packages_before"
remove_package() {
  local status=$?
  if installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y "$package" >/dev/null || status=1
  fi
  dpkg-query -W -f='${Package} ${Version} ${Status}\n' | sort >"$work/packages-after"
  if ! diff -u "$packages_before" "$work/packages-after"; then
    echo "the machine's packages differ from before the test" >&2
    status=1
  fi
  rm -rf "$work"
  exit $status
}
trap remove_package EXIT

# Recommended packages stay out: removing ours must leave the machine as it was.
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; exit 1; }
dpkg -L "$package" | sort

echo "== validators"
desktop-file-validate "$application"
appstreamcli validate --no-net "$metainfo"

echo "== manual pages"
for page in vexa-register vexa_receiver; do
  MANWIDTH=80 man --warnings -l "/usr/share/man/man1/$page.1.gz" 2>"$work/man.log" >/dev/null
  if [ -s "$work/man.log" ]; then cat "$work/man.log" >&2; exit 1; fi
  echo "$page(1)"
done

echo "== the maker's kit"
program=/usr/libexec/vexa-registration/vexa-register
mkdir -p "$work/maker-root"
VEXA_ROOT="$work/maker-root" "$program" --check /usr/share/vexa-registration/demo | tail -n 1
VEXA_ROOT="$work/maker-root" "$program" --new-product "$work/product" --company "Brightwater Instruments" \
  --product "Tide Logger"
VEXA_ROOT="$work/maker-root" "$work/product/vexa-register" --check --json >"$work/check.json"
grep -q '"errors": 0' "$work/check.json" || { cat "$work/check.json" >&2; exit 1; }
# The check writes nothing: not even the system root's folder is made.
test -z "$(ls -A "$work/maker-root")"

echo "== the installed demo, where the menu entry starts it"
program=$(sed -n 's/^Exec="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$application")
demo=$(dirname "$program")
echo "Exec: $program"
test -x "$program"
test -f "$demo/vexa32.ini"
url=$(sed -n 's/^URL=//p' "$demo/vexa32.ini" | tr -d '\r')
listen=$(echo "$url" | sed -n 's|^http://\([^/]*\)/.*|\1|p')
mkdir -p "$work/root" "$work/pictures" "$work/runtime"
chmod 700 "$work/runtime"
# The demo sends to a fixed loopback address: the receiver listens there in a
# network namespace of this test's own, so no port of the machine is taken.
unshare --net bash -s "$demo" "$listen" "$work" <<'INSIDE'
set -euo pipefail
demo=$1 listen=$2 work=$3
ip link set lo up
vexa_receiver --listen "$listen" --db "$work/registrations.db" >"$work/receiver.log" 2>&1 &
receiver=$!
trap 'kill $receiver 2>/dev/null; wait $receiver 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do grep -q '^listening on' "$work/receiver.log" && break; sleep 0.1; done
grep -q '^listening on' "$work/receiver.log" || { cat "$work/receiver.log" >&2; exit 1; }
status=0
timeout 300 env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen VEXA_ROOT="$work/root" \
  XDG_RUNTIME_DIR="$work/runtime" "$demo/vexa-register-tour" "$demo/tour.txt" "$work/pictures" || status=$?
echo "the tour ended with exit status $status"
exit $status
INSIDE

echo "== what the tour saw"
cat "$work/pictures/tour.txt"
while IFS=$'\t' read -r picture _; do
  [ "$(head -c 4 "$work/pictures/$picture" | tail -c 3)" = PNG ] || { echo "not a picture: $picture" >&2; exit 1; }
done <"$work/pictures/tour.txt"
test -f "$work/root/QHSTORE/SCOPEUSR/SOFTWARE/Quintarbel Demo Software/Writing Tools/Vexa Demo Editor/3.1/VEXA.INI"
stored=$(vexa_receiver --db "$work/registrations.db" --list | wc -l)
echo "registrations received: $stored"
if grep -q '^[0-9]*-106\.png' "$work/pictures/tour.txt" && [ "$stored" -eq 0 ]; then
  echo "the tour reached the thank-you page but nothing was received" >&2
  exit 1
fi
echo "== removing the package"
