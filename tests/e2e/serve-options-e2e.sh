#!/bin/bash
# ipifhost serve: who may be served, HTTPS, namespaces and superclasses,
# driven by the real wbemcli. Listens on loopback only.
# usage: serve-options-e2e.sh IPIFHOST DEMO_STORE
set -u
IPIFHOST=$1
DEMO=$2
WORK=$(mktemp -d)
SERVER=""
cleanup() {
  [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
cp "$DEMO" "$WORK/store.json"
mkdir -p "$WORK/data"

failures=0
passes=0
check() {  # check NAME COMMAND... : passes when the command succeeds
  local name=$1; shift
  if "$@" >"$WORK/out" 2>&1; then
    echo "PASS $name"; passes=$((passes + 1))
  else
    echo "FAIL $name"; sed 's/^/    /' "$WORK/out" | head -20; failures=$((failures + 1))
  fi
}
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
for _ in $(seq 1 100); do
  grep -q "listening on" "$WORK/server.log" && break
  sleep 0.1
done
PORT=$(sed -n 's/^listening on https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/server.log")
[ -n "$PORT" ] || { echo "FAIL no https port in: $(cat "$WORK/server.log")"; exit 1; }
U="https://admin:s3cret@127.0.0.1:$PORT"
w() { wbemcli -noverify "$@" >"$WORK/last" 2>&1; local rc=$?; cat "$WORK/last"; return $rc; }
has() { grep -q -- "$1" "$WORK/last"; }

check "HTTPS with a password" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:Tavrix_IPProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.'"
check "HTTPS without a password is refused" bash -c "$(declare -f w has); WORK=$WORK; ! w ein 'https://127.0.0.1:$PORT/root/cimv2:Tavrix_IPProtocolEndpoint'"
check "a superclass lists the endpoints" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:CIM_IPProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.' && ! has 'Tavrix_LANEndpoint'"
check "CIM_ProtocolEndpoint takes in LAN and IP endpoints" bash -c "$(declare -f w has); WORK=$WORK; w ein '$U/root/cimv2:CIM_ProtocolEndpoint' && has 'Tavrix_IPProtocolEndpoint.' && has 'Tavrix_LANEndpoint.'"
for ns in interop root/foo; do
  check "namespace $ns is not served" bash -c "$(declare -f w has); WORK=$WORK; ! w ei '$U/$ns:Tavrix_IPProtocolEndpoint' && has 'CIM_ERR_INVALID_NAMESPACE'"
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
