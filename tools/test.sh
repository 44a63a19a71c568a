#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs the whole test suite
# against private peers, then checks that the machine is as the run found it:
# the machine's CUPS destinations and default printer, the CUPS folders, and no
# process of the tests left running. Any difference fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

source_dir=$(pwd)
build_dir="$source_dir/build"
private_cups="$build_dir/cups"
state_dir=$(mktemp -d "${TMPDIR:-/tmp}/vexa-machine.XXXXXX")

system_lpstat() { env -u CUPS_SERVER lpstat "$@" 2>&1; }

# What the tests must not change about the machine's own printing.
cups_state() {
  if system_lpstat -r | grep -q 'is running'; then
    echo "system scheduler: running"
    system_lpstat -v | sort
    system_lpstat -d
    folders=(/usr/lib/cups/backend "$HOME/.cups")
  else
    # With no scheduler of its own nothing else may touch these either.
    echo "system scheduler: not running"
    folders=(/etc/cups /usr/lib/cups/backend /var/spool/cups "$HOME/.cups")
  fi
  find "${folders[@]}" -printf '%p %y %m %u %s %T@\n' 2>/dev/null | sort || true
}

# Every process but kernel threads, as "pid start-time session command".
processes() {
  ps -eo pid=,ppid=,lstart=,sid=,args= | awk '$1 != 2 && $2 != 2 { $2 = ""; print }' |
    sed 's/  */ /g' | sort
}

cups_state > "$state_dir/cups.before"
processes > "$state_dir/processes.before"
test_session=""
tests_done=0
private_folder=""

finish() {
  local status=$?
  set +e
  # An interrupted run ends its tests first; a finished one is checked as it is.
  if [ "$tests_done" -eq 0 ] && [ -n "$test_session" ]; then
    kill -TERM -- "-$test_session" 2>/dev/null
  fi
  bash tests/e2e/private_cups.sh stop "$private_cups"
  sleep 1  # let processes that were told to end finish ending
  local failed=0
  cups_state > "$state_dir/cups.after"
  if ! diff -u "$state_dir/cups.before" "$state_dir/cups.after"; then
    echo "test.sh: the tests changed the machine's CUPS (diff above)" >&2
    failed=1
  fi
  # New since the start and still running, in the tests' session or of the private
  # scheduler (other users' processes on a shared machine are none of these).
  processes > "$state_dir/processes.after"
  local line still=""
  while IFS= read -r line; do
    [ -d "/proc/${line%% *}" ] && still+="$line"$'\n'
  done < <(comm -13 "$state_dir/processes.before" "$state_dir/processes.after" |
    awk -v session="${test_session:-none}" -v folder="${private_folder:-none}" \
      '$7 == session || index($0, folder) > 0')
  if [ -n "$still" ]; then
    echo "test.sh: processes the tests left running (now ended):" >&2
    printf '%s' "$still" >&2
    failed=1
    kill -KILL -- "-$test_session" 2>/dev/null
    local pid
    for pid in $(printf '%s' "$still" | awk '{ print $1 }'); do kill -KILL "$pid" 2>/dev/null; done
  fi
  rm -rf -- "$state_dir"
  if [ "$failed" -ne 0 ]; then
    echo "test.sh: FAILED: the machine is not as the tests found it" >&2
    [ "$status" -eq 0 ] && status=1
  else
    echo "test.sh: the machine's printers, CUPS folders and processes are as before"
  fi
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_WERROR=ON
cmake --build "$build_dir"
bash tests/e2e/private_cups.sh start "$private_cups"
private_folder=$(readlink "$private_cups")
export CUPS_SERVER="$private_cups/run/cups.sock"
export QT_QPA_PLATFORM=offscreen
# Not a process group leader here, so setsid makes ctest the leader of a new session.
setsid ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j2 &
test_session=$!
status=0
wait "$test_session" || status=$?
tests_done=1
exit "$status"
