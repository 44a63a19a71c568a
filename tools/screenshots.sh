#!/usr/bin/env bash
# Regenerates the README's pictures of the wizard: the demo's offscreen tour
# (bash tools/demo.sh --tour) walks the demo product, the pictures it takes
# replace those in docs/screenshots/ (their list in docs/screenshots/tour.txt),
# and the README's block between its two "screenshots" markers shows them.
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

python3 - docs/screenshots/tour.txt README.md <<'PYTHON'
import sys
pictures = [(line.rstrip("\n").split("\t", 1) + [""])[:2] for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
# A page without a title (the final offer) is named by its dialog id.
def alt(name, title):
    return (title or "page " + name.split("-")[1].split(".")[0]).replace("[", "(").replace("]", ")")
block = "".join("![%s](docs/screenshots/%s)\n" % (alt(name, title), name) for name, title in pictures)
readme = open(sys.argv[2], encoding="utf-8").read()
start, end = "<!-- screenshots -->\n", "<!-- /screenshots -->\n"
before, rest = readme.split(start, 1)
_, after = rest.split(end, 1)
open(sys.argv[2], "w", encoding="utf-8").write(before + start + block + end + after)
PYTHON
echo "== docs/screenshots"
cat docs/screenshots/tour.txt
