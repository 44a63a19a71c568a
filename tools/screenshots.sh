#!/usr/bin/env bash
# Regenerates the README's pictures of the wizard: the demo's offscreen tour
# (bash tools/demo.sh --tour) walks the demo product, and the pictures it takes
# replace those in docs/screenshots/, with their list in docs/screenshots/tour.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp "${TMPDIR:-/tmp}/vexa-screenshots.XXXXXX")
trap 'rm -f "$log"' EXIT
bash tools/demo.sh --tour </dev/null | tee "$log"
pictures=$(sed -n 's/^pictures of the pages: \(.*\) (the list: .*)$/\1/p' "$log")
work=$(sed -n "s/^Everything of this demo is in \(.*\) (remove it with: .*)\.$/\1/p" "$log")
if [ -z "$pictures" ] || [ ! -s "$pictures/tour.txt" ]; then
  echo "screenshots.sh: the tour took no pictures" >&2
  exit 1
fi
mkdir -p docs/screenshots
rm -f docs/screenshots/*.png docs/screenshots/tour.txt
cp "$pictures"/*.png "$pictures/tour.txt" docs/screenshots/
case "$work" in "${TMPDIR:-/tmp}"/vexa-demo.*) rm -rf -- "$work" ;; esac
echo "== docs/screenshots"
cat docs/screenshots/tour.txt
