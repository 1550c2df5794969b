#!/usr/bin/env bash
# Runs a command inside a private D-Bus session that holds an unlocked keyring
# of its own, so that key-store tests never see or change the user's secrets.
# Stops the keyring it started; dbus-run-session stops its bus.
set -uo pipefail

if [[ "${1:-}" != --inside ]]; then
  exec dbus-run-session -- "$0" --inside "$@"
fi
shift

keyring_home=$(mktemp -d)
keyring_pid=
cleanup() {
  if [[ -n "$keyring_pid" ]]; then
    # A test may have left it stopped (TestSecretStore::pause).
    kill -CONT "$keyring_pid" 2>/dev/null
    kill "$keyring_pid" 2>/dev/null
    wait "$keyring_pid" 2>/dev/null
  fi
  rm -rf "$keyring_home"
}
trap cleanup EXIT

printf 'quorvane-test' | XDG_DATA_HOME="$keyring_home" XDG_RUNTIME_DIR="$keyring_home" \
  gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring_pid=$!

ready=
for _ in $(seq 200); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
       grep -q 'boolean true'; then
    ready=1
    break
  fi
  sleep 0.05
done
if [[ -z "$ready" ]]; then
  echo "with-secret-service: the keyring did not start" >&2
  exit 1
fi

status=0
QUORVANE_SECRET_SERVICE=1 QUORVANE_SECRET_SERVICE_PID=$keyring_pid "$@" || status=$?
exit "$status"
