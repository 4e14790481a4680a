#!/usr/bin/env bash
# A private PostgreSQL server for the tests, in a folder of its own, reached
# only through a Unix socket in that folder:
#   scripts/postgres_cluster.sh start DIR   creates and starts it, prints
#                                           the libpq URI of its database
#   scripts/postgres_cluster.sh stop DIR    stops it and removes DIR
# PostgreSQL refuses to run as root, so under root it runs as the
# unprivileged user nobody.
set -euo pipefail
cmd=${1:?usage: postgres_cluster.sh start|stop DIR}
dir=${2:?usage: postgres_cluster.sh start|stop DIR}
bin=$(ls -d /usr/lib/postgresql/*/bin 2> /dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "postgres_cluster: PostgreSQL is not installed (scripts/deps.sh)" >&2; exit 1; }
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u nobody --); fi
cd /

case $cmd in
  start)
    mkdir -p "$dir"
    [ ${#as[@]} -eq 0 ] || chown nobody "$dir"
    chmod 700 "$dir"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -U zorvel -A trust -E UTF8 --no-sync > "$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c max_connections=200" start > /dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    "$bin/createdb" -h "$dir" -U zorvel zorvel_test
    echo "postgresql:///zorvel_test?host=$dir&user=zorvel"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop > /dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "postgres_cluster: start or stop, not $cmd" >&2; exit 2 ;;
esac
