#!/usr/bin/env bash
# The start page under load on loopback: the LAN server (through quorix-lan-dev) against nginx
# serving the same bytes with keep-alive off, alternating runs of wrk, medians and their ratio.
# Usage: bash bench/lan/wrk_nginx.sh [path/to/quorix-lan-dev]   (default build/quorix-lan-dev)
# Environment: DURATION (s, default 8), CONNECTIONS (default 32), ROUNDS (default 3).
# Installs wrk and nginx with apt-get when missing; prints figures and never fails a build.
set -uo pipefail
cd "$(dirname "$0")/../.."
PROGRAM="${1:-build/quorix-lan-dev}"
DURATION="${DURATION:-8}"
CONNECTIONS="${CONNECTIONS:-32}"
ROUNDS="${ROUNDS:-3}"

if [ ! -x "$PROGRAM" ]; then
  echo "$PROGRAM introuvable : construisez d'abord le projet (bash scripts/build.sh)."
  exit 0
fi
if ! command -v wrk >/dev/null || ! command -v nginx >/dev/null; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends wrk nginx >/dev/null 2>&1
  if ! command -v wrk >/dev/null || ! command -v nginx >/dev/null; then
    echo "wrk ou nginx indisponible : mesure ignorée."
    exit 0
  fi
fi

work="$(mktemp -d)"
tool_pid=""
nginx_pid=""
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  exec 3>&- 2>/dev/null  # end of input: the tool stops its server and exits
  [ -n "$tool_pid" ] && wait "$tool_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
lan_port="$(free_port)"
nginx_port="$(free_port)"

# The LAN server, driven through its standard input.
mkfifo "$work/in"
# wrk's connections all come from one loopback address: within the per-peer cap (16) they run
# as one phone's would; past it the cap is lifted for them.
cap_args=()
[ "$CONNECTIONS" -gt 16 ] && cap_args=(--connexions-par-pair "$CONNECTIONS")
LOCALAPPDATA="$work/data" "$PROGRAM" "${cap_args[@]}" <"$work/in" >"$work/out" &
tool_pid=$!
exec 3>"$work/in"
printf '{"commande":"demarrer_serveur_wifi","args":{"port":%s,"snapshotJson":"{}"}}\n' "$lan_port" >&3
for _ in $(seq 50); do [ -s "$work/out" ] && break; sleep 0.1; done
lan_port="$(python3 -c 'import json,sys; print(json.loads(json.loads(open(sys.argv[1]).readline())["resultat"])["port"])' "$work/out")" || {
  echo "Démarrage du serveur LAN impossible : $(cat "$work/out")"; exit 0; }

# nginx serving the very bytes of the marked start page.
mkdir -p "$work/www" "$work/nginx"
chmod 755 "$work" "$work/www"  # nginx workers run as www-data
curl -s "http://127.0.0.1:$lan_port/" >"$work/www/index.html"
chmod 644 "$work/www/index.html"
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 0;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location / {
      default_type "text/html; charset=utf-8";
      add_header Cache-Control no-store;
      try_files /index.html =404;
    }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work/nginx" -g 'daemon off;' 2>"$work/nginx/stderr" &
nginx_pid=$!
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break; sleep 0.1; done

if ! cmp -s <(curl -s "http://127.0.0.1:$nginx_port/") <(curl -s "http://127.0.0.1:$lan_port/"); then
  echo "Attention : les deux serveurs ne renvoient pas les mêmes octets."
fi
echo "Page d'accueil : $(wc -c <"$work/www/index.html") octets ; wrk -t2 -c$CONNECTIONS -d${DURATION}s, $ROUNDS tours alternés ; charge : $(cut -d' ' -f1-3 /proc/loadavg)"

run() {  # prints requests per second; notes socket errors and non-2xx answers
  local out
  out="$(wrk -t2 -c"$CONNECTIONS" -d"${DURATION}s" "http://127.0.0.1:$1/" 2>&1)"
  local errors
  errors="$(grep -E 'Socket errors|Non-2xx' <<<"$out" | tr -s ' ' | paste -sd ';')"
  [ -n "$errors" ] && echo "    ($2 : $errors)" >&2
  awk '/Requests\/sec/ {print $2}' <<<"$out"
}
lan=(); ngx=()
for round in $(seq "$ROUNDS"); do
  l="$(run "$lan_port" "serveur LAN")"; n="$(run "$nginx_port" nginx)"
  lan+=("$l"); ngx+=("$n")
  printf '  tour %s : serveur LAN %10s req/s   nginx %10s req/s\n' "$round" "$l" "$n"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ml="$(median "${lan[@]}")"; mn="$(median "${ngx[@]}")"
printf 'Médianes : serveur LAN %.0f req/s, nginx %.0f req/s, rapport %.2f (objectif >= 1.0) ; charge : %s\n' "$ml" "$mn" \
  "$(awk -v a="$ml" -v b="$mn" 'BEGIN {print (b > 0 ? a / b : 0)}')" "$(cut -d' ' -f1-3 /proc/loadavg)"
exit 0
