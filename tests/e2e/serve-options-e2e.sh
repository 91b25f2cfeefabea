#!/bin/bash
# ipifhost serve: who may be served, HTTPS, namespaces and superclasses,
# driven by the real wbemcli. Listens on loopback only.
# usage: serve-options-e2e.sh IPIFHOST DEMO_STORE
. "$(dirname "$0")/lib.sh"
serve() { timeout 10 "$IPIFHOST" serve --store "$WORK/store.json" --data-dir "$WORK/data" "$@" >"$WORK/last" 2>&1; }
refused() {  # refused EXIT TEXT ARGS...: the start stops with EXIT and says TEXT
  local want=$1 text=$2; shift 2
  serve "$@"; local rc=$?
  cat "$WORK/last"
  [ "$rc" -eq "$want" ] && grep -q -- "$text" "$WORK/last"
}

# Nothing here binds: each start is refused before it listens.
for host in 0.0.0.0 :: 0; do
  check "--host $host without --users is refused" refused 2 "give --users" --host "$host" --port 0
done
: >"$WORK/empty"
check "an empty users file stops the start" refused 1 "names no user" --port 0 --users "$WORK/empty"
check "a missing users file stops the start" refused 1 "cannot read users file" --port 0 --users "$WORK/absent"
check "a certificate without a key stops the start" refused 1 "both a certificate and a key" --port 0 --cert "$WORK/empty"

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
  -keyout "$WORK/key.pem" -out "$WORK/cert.pem" >/dev/null 2>&1
echo 'admin:s3cret' >"$WORK/users"
"$IPIFHOST" serve --port 0 --store "$WORK/store.json" --data-dir "$WORK/data" --users "$WORK/users" \
  --cert "$WORK/cert.pem" --key "$WORK/key.pem" >"$WORK/server.log" 2>&1 &
SERVER=$!
PORT=$(listening_port "$WORK/server.log" https)
[ -n "$PORT" ] || { echo "FAIL no https port in: $(cat "$WORK/server.log")"; exit 1; }
U="https://admin:s3cret@127.0.0.1:$PORT"

check "HTTPS with a password" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:Tavrix_IPProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.'"
check "HTTPS without a password is refused" bash -c "$(declare -f w has); WORK=$WORK; ! w ein 'https://127.0.0.1:$PORT/root/cimv2:Tavrix_IPProtocolEndpoint'"
check "a superclass lists the endpoints" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:CIM_IPProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.' && ! has 'Tavrix_LANEndpoint'"
check "CIM_ProtocolEndpoint takes in LAN and IP endpoints" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:CIM_ProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.' && has 'Tavrix_LANEndpoint.'"
for ns in interop root/foo; do
  check "namespace $ns is not served" bash -c "$(declare -f w has); WORK=$WORK; ! w ei '$U/$ns:Tavrix_IPProtocolEndpoint' && has 'CIM_ERR_INVALID_NAMESPACE'"
done

finish
