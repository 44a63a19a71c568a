#!/usr/bin/env bash
# A private PostgreSQL server for the receiver's tests, never the machine's own:
#
#   private_postgres.sh start LINK   start one, LINK -> its folder
#   private_postgres.sh stop LINK    stop it and remove its folder
#
# Everything it has lives in one temporary folder: the cluster (data/), made by
# the distribution's initdb, its log (postgres.log) and its socket (run/). It
# listens on no TCP port. Clients reach it as the user vexa through the socket
# folder, "host=$(readlink LINK)/run user=vexa dbname=postgres"; every local
# connection is trusted. The server runs in the caller's process group, so that
# an interrupted test run takes it along and tools/test.sh sees it if it stays.
#
# initdb refuses to run as root: then the server runs as the existing
# unprivileged user nobody (through setpriv) in a folder under /tmp, whose
# parents nobody can pass through. No user is made and nothing of the machine
# changes.
set -euo pipefail

usage() { echo "usage: $0 start|stop LINK" >&2; exit 2; }
[ $# -eq 2 ] || usage
command=$1
link=$2

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_owner=()
base=${TMPDIR:-/tmp}
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  base=/tmp
fi

running_pid() {  # folder: the pid of its server, when that still runs
  local folder=$1 pid
  [ -f "$folder/postgres.pid" ] || return 1
  pid=$(cat "$folder/postgres.pid")
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
  tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF -- "$folder/data" || return 1  # not a recycled pid
  echo "$pid"
}

stop() {
  [ -L "$link" ] || return 0
  local folder pid
  folder=$(readlink "$link")
  case "$folder" in
    */vexa-postgres.*) ;;
    *) echo "private_postgres: $link does not point at a private server; left alone" >&2; return 0 ;;
  esac
  if pid=$(running_pid "$folder"); then
    # A fast shutdown: sessions are ended, the server stops at once.
    "${as_owner[@]}" "$bin/pg_ctl" stop -D "$folder/data" -m fast -w -t 20 > /dev/null 2>&1 || true
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.1
    done
    if [ -d "/proc/$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  # Its own processes carry the folder in no command line; any left hold the socket folder.
  rm -rf -- "$folder"
  rm -f -- "$link"
}

start() {
  stop  # what an interrupted run left
  [ -x "$bin/initdb" ] || { echo "private_postgres: no initdb; install postgresql" >&2; exit 1; }
  mkdir -p "$(dirname "$link")"
  local folder
  folder=$(mktemp -d "$base/vexa-postgres.XXXXXX")
  mkdir -p "$folder/run"
  if [ "${#as_owner[@]}" -gt 0 ]; then chown -R nobody:nogroup "$folder"; fi
  chmod 0700 "$folder"
  ln -sfn "$folder" "$link"
  if ! "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U vexa --auth=trust --encoding=UTF8 --locale=C \
    --no-sync > "$folder/initdb.log" 2>&1; then
    echo "private_postgres: initdb failed:" >&2
    cat "$folder/initdb.log" >&2
    stop
    exit 1
  fi
  # In the caller's process group with SIGINT at its default (a fast shutdown).
  env --default-signal=INT "${as_owner[@]}" "$bin/postgres" -D "$folder/data" -k "$folder/run" \
    -c listen_addresses= -c fsync=off -c full_page_writes=off -c max_connections=60 \
    -c shared_buffers=32MB < /dev/null >> "$folder/postgres.log" 2>&1 &
  echo $! > "$folder/postgres.pid"
  for _ in $(seq 1 100); do
    "$bin/pg_isready" -q -h "$folder/run" -U vexa -d postgres && break
    running_pid "$folder" > /dev/null || break
    sleep 0.1
  done
  if ! "$bin/pg_isready" -q -h "$folder/run" -U vexa -d postgres; then
    echo "private_postgres: postgres did not start; its log:" >&2
    cat "$folder/postgres.log" >&2
    stop
    exit 1
  fi
  echo "private_postgres: running in $folder"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
