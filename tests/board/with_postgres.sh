#!/bin/bash
# Runs COMMAND with a PostgreSQL 15 server of its own: a cluster made in a temporary folder by an
# ordinary user (nobody, when run as root), listening only on a unix socket in that folder. The
# command finds it in PONDIX_TEST_POSTGRES (a libpq connection string). The cluster is stopped
# and removed afterwards.
#   with_postgres.sh COMMAND [ARGUMENTS...]
set -u
bin=${PONDIX_POSTGRES_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$bin/initdb" ]; then
  echo "with_postgres.sh: no PostgreSQL 15 in $bin (Debian's package postgresql)" >&2
  exit 1
fi
folder=$(mktemp -d /tmp/pondix-postgres.XXXXXX)
chmod 755 "$folder"
as_user=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root.
  user=nobody
  chown nobody: "$folder"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
stop() {
  "${as_user[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$folder"
}
trap stop EXIT

if ! "${as_user[@]}" "$bin/initdb" -D "$folder/data" -U "$user" --auth=trust -E UTF8 \
  --locale=C.UTF-8 >"$folder/initdb.log" 2>&1; then
  cat "$folder/initdb.log" >&2
  exit 1
fi
if ! "${as_user[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c max_connections=200 -c fsync=off" \
  start >/dev/null; then
  cat "$folder/server.log" >&2
  exit 1
fi
export PONDIX_TEST_POSTGRES="host=$folder port=5432 user=$user dbname=postgres"
"$@"
