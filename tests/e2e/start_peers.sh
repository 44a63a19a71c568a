#!/usr/bin/env bash
# Starts the CUPS scheduler and the print queues the end-to-end tests use:
#   vexa-raw       raw queue writing each job's bytes to $VEXA_PRINT_DIR/raw.out (the default;
#                  a raw queue with a file: device runs no process here, so a backend captures)
#   vexa-pdf       Generic PDF printer writing to $VEXA_PRINT_DIR/pdf.out
#   vexa-paperout, vexa-jam, vexa-slow   faulty printers (tests/e2e/cups/vexatest)
# Safe to run again: queues are re-created and re-enabled.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
print_dir="${VEXA_PRINT_DIR:-/tmp/vexa-print}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

"${sudo_cmd[@]}" mkdir -p "$print_dir"
"${sudo_cmd[@]}" chmod 1777 "$print_dir"

# file: device URIs are off by default.
files_conf=/etc/cups/cups-files.conf
restart=0
if ! grep -q '^FileDevice Yes' "$files_conf"; then
  echo 'FileDevice Yes' | "${sudo_cmd[@]}" tee -a "$files_conf" > /dev/null
  restart=1
fi
# Backends run as root only when owned by root and not world-accessible.
backend=/usr/lib/cups/backend/vexatest
if ! cmp -s "$here/cups/vexatest" "$backend" 2>/dev/null; then
  "${sudo_cmd[@]}" install -m 0700 -o root -g root "$here/cups/vexatest" "$backend"
fi

if lpstat -r 2>/dev/null | grep -q 'is running'; then
  if [ "$restart" -eq 1 ]; then
    "${sudo_cmd[@]}" kill -HUP "$(pgrep -x cupsd | head -n1)"
    sleep 1
  fi
else
  "${sudo_cmd[@]}" /usr/sbin/cupsd
fi
for _ in $(seq 1 50); do
  lpstat -r 2>/dev/null | grep -q 'is running' && break
  sleep 0.2
done
lpstat -r | grep -q 'is running' || { echo "start_peers: cupsd did not start" >&2; exit 1; }

add_queue() {  # name device model [options...]
  local name=$1 device=$2 model=$3
  shift 3
  "${sudo_cmd[@]}" lpadmin -p "$name" -v "$device" -m "$model" -E "$@" 2> >(grep -v -i 'deprecated' >&2)
  "${sudo_cmd[@]}" cupsenable "$name"
  "${sudo_cmd[@]}" cupsaccept "$name"
  "${sudo_cmd[@]}" cancel -a "$name" 2>/dev/null || true
}
add_queue vexa-raw "vexatest:/capture$print_dir/raw.out" raw
add_queue vexa-pdf "file://$print_dir/pdf.out" lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
add_queue vexa-paperout vexatest:/paper-out raw
add_queue vexa-jam vexatest:/jam raw -o printer-error-policy=abort-job
add_queue vexa-slow vexatest:/slow raw
"${sudo_cmd[@]}" lpadmin -d vexa-raw
echo "start_peers: cupsd running, default printer vexa-raw"
