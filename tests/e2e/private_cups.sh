#!/usr/bin/env bash
# A private CUPS scheduler for the end-to-end tests, never the machine's own:
#
#   private_cups.sh start LINK [--fixture]   start one, LINK -> its folder
#   private_cups.sh stop LINK [--fixture]    stop it and remove its folder
#
# Everything it has lives in one temporary folder: configuration, spool, state,
# cache, logs, a ServerBin of links to the system's filters and backends plus the
# test backend, the print output (print/) and the socket (run/cups.sock). Clients
# reach it with CUPS_SERVER=LINK/run/cups.sock. Its queues:
#   vexa-raw       raw queue; each job's bytes land in print/raw.out (the default)
#   vexa-pdf       Generic PDF printer writing to print/pdf.out
#   vexa-delayed   raw queue that takes two seconds to land a job in print/delayed.out
#   vexa-paperout, vexa-jam, vexa-slow   faulty printers (tests/e2e/cups/vexatest)
#
# "start" reuses a scheduler that already runs at LINK. With --fixture (the ctest
# fixture), "stop" stops only a scheduler that the fixture's own "start" started,
# so one started by tools/test.sh lives until tools/test.sh stops it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() { echo "usage: $0 start|stop LINK [--fixture]" >&2; exit 2; }
[ $# -ge 2 ] || usage
command=$1
link=$2
fixture=0
[ "${3:-}" = "--fixture" ] && fixture=1

running_pid() {  # folder: the pid of its scheduler, when that still runs
  local folder=$1 pid
  [ -f "$folder/cupsd.pid" ] || return 1
  pid=$(cat "$folder/cupsd.pid")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  # A recycled pid belongs to some other program.
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF -- "$folder/conf/cupsd.conf" || return 1
  echo "$pid"
}

answers() {  # folder
  CUPS_SERVER="$1/run/cups.sock" lpstat -r 2>/dev/null | grep -q 'is running'
}

stop_folder() {  # folder
  local folder=$1 pid
  if pid=$(running_pid "$folder"); then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.1
    done
    if [ -d "/proc/$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  # Filters and backends carry the folder in their environment; none may outlive it.
  local entry
  for entry in /proc/[0-9]*; do
    if grep -qzxF "CUPS_SERVERROOT=$folder/conf" "$entry/environ" 2>/dev/null; then
      kill -KILL "${entry#/proc/}" 2>/dev/null || true
    fi
  done
  rm -rf -- "$folder"
}

stop() {
  [ -L "$link" ] || return 0
  local folder
  folder=$(readlink "$link")
  if [ "$fixture" -eq 1 ] && [ ! -e "$folder/started-by-fixture" ]; then
    return 0
  fi
  case "$folder" in
    */vexa-cups.*) stop_folder "$folder" ;;
    *) echo "private_cups: $link does not point at a private scheduler; left alone" >&2 ;;
  esac
  rm -f -- "$link"
}

write_configuration() {  # folder
  local folder=$1 user group system_group
  user=lp
  group=lp
  system_group=root
  if [ "$(id -u)" -ne 0 ]; then
    # Without root the scheduler, its filters and backends all run as the caller.
    user=$(id -un)
    group=$(id -gn)
    system_group=$group
  fi
  cat > "$folder/conf/cups-files.conf" <<EOF
ServerRoot $folder/conf
ServerBin $folder/serverbin
StateDir $folder/state
CacheDir $folder/cache
RequestRoot $folder/spool
TempDir $folder/spool/tmp
ServerKeychain $folder/ssl
Printcap $folder/state/printcap
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
User $user
Group $group
SystemGroup $system_group
FileDevice Yes
EOF
  cat > "$folder/conf/cupsd.conf" <<EOF
LogLevel warn
MaxLogSize 0
Listen $folder/run/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
DefaultAuthType Basic
# The tests read a job's document after it printed.
PreserveJobFiles Yes
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Pause-Printer-After-Current-Job Hold-New-Jobs Release-Held-New-Jobs Deactivate-Printer Activate-Printer Restart-Printer Shutdown-Printer Startup-Printer Promote-Job Schedule-Job-After Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# ServerBin: the system's programs by link, the backends one by one so that the
# test backend can join them. A backend runs as root only when it is owned by
# root and closed to others, as the copy made here is when root runs this.
make_server_bin() {  # folder
  local folder=$1 system=/usr/lib/cups entry
  mkdir -p "$folder/serverbin/backend"
  for entry in "$system"/*; do
    [ "$(basename "$entry")" = backend ] && continue
    ln -s "$entry" "$folder/serverbin/$(basename "$entry")"
  done
  for entry in "$system"/backend/*; do
    ln -s "$entry" "$folder/serverbin/backend/$(basename "$entry")"
  done
  install -m 0700 "$here/cups/vexatest" "$folder/serverbin/backend/vexatest"
}

start() {
  if [ -L "$link" ]; then
    local old
    old=$(readlink "$link")
    if running_pid "$old" > /dev/null && answers "$old"; then
      echo "private_cups: already running in $old"
      return 0
    fi
    stop  # what an interrupted run left
  fi
  command -v /usr/sbin/cupsd > /dev/null || { echo "private_cups: no cupsd; install cups" >&2; exit 1; }
  mkdir -p "$(dirname "$link")"
  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/vexa-cups.XXXXXX")
  # Filters run as lp and must reach the spool; only the owner reaches the socket.
  chmod 0711 "$folder"
  mkdir -p "$folder"/{conf/ppd,conf/ssl,state,cache,spool/tmp,log,print,run,ssl}
  chmod 0700 "$folder/run"
  chmod 1777 "$folder/print"
  write_configuration "$folder"
  make_server_bin "$folder"
  ln -sfn "$folder" "$link"

  # In the caller's process group with SIGINT at its default, so that an
  # interrupted test run takes the scheduler with it.
  env --default-signal=INT /usr/sbin/cupsd -f -c "$folder/conf/cupsd.conf" \
    -s "$folder/conf/cups-files.conf" < /dev/null >> "$folder/log/cupsd.out" 2>&1 &
  echo $! > "$folder/cupsd.pid"
  [ "$fixture" -eq 1 ] && touch "$folder/started-by-fixture"
  for _ in $(seq 1 100); do
    answers "$folder" && break
    running_pid "$folder" > /dev/null || break
    sleep 0.1
  done
  if ! answers "$folder"; then
    echo "private_cups: cupsd did not start; its log:" >&2
    cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
    stop
    exit 1
  fi

  export CUPS_SERVER="$folder/run/cups.sock"
  add_queue() {  # name device model [options...]
    local name=$1 device=$2 model=$3
    shift 3
    lpadmin -p "$name" -v "$device" -m "$model" -E "$@" 2> >(grep -v -i 'deprecated' >&2)
    cupsenable "$name"
    cupsaccept "$name"
  }
  add_queue vexa-raw "vexatest:/capture$folder/print/raw.out" raw
  add_queue vexa-pdf "file://$folder/print/pdf.out" lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
  add_queue vexa-delayed "vexatest:/delayed-capture$folder/print/delayed.out" raw
  add_queue vexa-paperout vexatest:/paper-out raw
  add_queue vexa-jam vexatest:/jam raw -o printer-error-policy=abort-job
  add_queue vexa-slow vexatest:/slow raw
  lpadmin -d vexa-raw
  echo "private_cups: running in $folder, default printer vexa-raw"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
