#!/usr/bin/env bash
# The demo: installs the packages, builds, and runs the registration wizard on
# the demo product against the demo receiver, all in a temporary folder: a
# program folder (the program beside the product's files), a system root of
# its own (never yours) and the receiver's database. When the wizard ends it
# prints what the receiver stored and where the data files are.
#
#   bash tools/demo.sh          the wizard on your display
#   bash tools/demo.sh --tour   the offscreen tour instead: pictures of every page
#
# Without a display it says so and offers the tour.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$(pwd)

tour=no
case "${1:-}" in
  --tour) tour=yes ;;
  "") ;;
  *) echo "usage: bash tools/demo.sh [--tour]" >&2; exit 2 ;;
esac

echo "== packages and build"
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

work=$(mktemp -d "${TMPDIR:-/tmp}/vexa-demo.XXXXXX")
program="$work/program"
root="$work/root"
mkdir -p "$program" "$root"

# The product's folder, as a product ships it: its files, and links to the
# program and the libraries it names (the program runs from the folder of the
# link it was started by). Its "cou_sta.ini" and "MailFax.ini" are read there
# while the system root has none of its own.
ln -s "$source_tree/build/app/vexa-register" "$source_tree/build/app/vexa-register-tour" "$program/"
cp demo/vexa32.ini demo/privacy.txt demo/side.bmp demo/offer.bmp demo/cou_sta.ini demo/MailFax.ini "$program/"
ln -s "$source_tree/build/libs/wirex/libwirex.so" "$program/"
questionnaire=$(find build/libs/questionnaire -maxdepth 1 -name '*.so' 2>/dev/null | head -n 1 || true)
if [ -n "$questionnaire" ]; then
  ln -s "$source_tree/$questionnaire" "$program/libquestionnaire.so"
else
  echo "(the sample questionnaire library is not built yet: the wizard passes its step)"
fi

echo "== the demo receiver"
receiver_pid=
stop_receiver() {
  if [ -n "$receiver_pid" ] && kill -0 "$receiver_pid" 2>/dev/null; then
    kill "$receiver_pid"
    wait "$receiver_pid" 2>/dev/null || true
  fi
}
trap stop_receiver EXIT
build/server/vexa_receiver --listen 127.0.0.1:0 --db "$work/registrations.db" >"$work/receiver.log" 2>&1 &
receiver_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/receiver.log")
  [ -n "$port" ] && break
  kill -0 "$receiver_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the receiver did not start:" >&2
  cat "$work/receiver.log" >&2
  exit 1
fi
sed -i "s|^URL=.*|URL=http://127.0.0.1:$port/cgi-bin/ipreg.exe|" "$program/vexa32.ini"
echo "receiving on 127.0.0.1:$port"

export VEXA_ROOT="$root"
if [ "$tour" = no ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the wizard cannot be shown."
  echo "The offscreen tour walks it instead and saves a picture of every page it passes."
  answer=y
  if [ -t 0 ]; then
    read -r -p "Take the tour? [Y/n] " answer || answer=n
  fi
  case "$answer" in
    [nN]*) echo "Nothing shown. Start it on a display with: bash tools/demo.sh"; exit 0 ;;
  esac
  tour=yes
fi

status=0
if [ "$tour" = yes ]; then
  echo "== the offscreen tour"
  QT_QPA_PLATFORM=offscreen "$program/vexa-register-tour" "$source_tree/demo/tour.txt" "$work/tour" || status=$?
  echo "pictures of the pages: $work/tour (the list: $work/tour/tour.txt)"
else
  echo "== the wizard (leave it by Register Later, or finish a registration)"
  "$program/vexa-register" || status=$?
fi
echo "the program ended with exit status $status"

echo
echo "== what the receiver stored"
listing=$(build/server/vexa_receiver --db "$work/registrations.db" --list)
if [ -z "$listing" ]; then
  echo "(nothing: no registration was sent)"
else
  echo "$listing"
  for id in $(echo "$listing" | cut -f1); do
    echo "-- registration $id"
    build/server/vexa_receiver --db "$work/registrations.db" --stamp "$id"
  done
fi

echo
echo "== the data files"
find "$root/QHSTORE" -name VEXA.INI 2>/dev/null | sort | while read -r file; do
  echo "-- $file"
  cat "$file"
done
echo
echo "Everything of this demo is in $work (remove it with: rm -rf '$work')."
