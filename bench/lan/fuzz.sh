#!/usr/bin/env bash
# Fuzzes the LAN request parser, the API handlers, the response writer and the host bridge decoding
# with libFuzzer for a bounded time.
# Usage: bash bench/lan/fuzz.sh [seconds]   (default 60). Needs clang with libFuzzer; installs it
# with apt-get when missing and possible, otherwise says so and exits 0. Never fails a build.
set -uo pipefail
cd "$(dirname "$0")/../.."
SECONDS_TO_RUN="${1:-60}"
BUILD=build-fuzz

have_fuzzer() {
  command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1
}
if ! have_fuzzer; then
  echo "clang/libFuzzer absent : tentative d'installation (apt-get)…"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if ! { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang \
           && { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends libclang-rt-14-dev || true; }; } \
     || ! have_fuzzer; then
    echo "libFuzzer indisponible : fuzzing ignoré."
    exit 0
  fi
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIX_BUILD_APP=OFF \
  -DQUORIX_BUILD_TESTS=OFF -DQUORIX_LAN_FUZZ=ON -DQUORIX_SANITIZE=address,undefined >/dev/null || exit 0
cmake --build "$BUILD" -j2 --target quorix_lan_fuzz >/dev/null || { echo "Construction du fuzzer impossible."; exit 0; }

# Seeds: a few well-formed requests; the first byte of each input sets the read chunk size.
corpus="$BUILD/corpus"
mkdir -p "$corpus"
seed() { printf '%b' "$2" >"$corpus/$1"; }
seed info '\x10GET /api/wifi/info HTTP/1.1\r\n\r\n'
seed salt '\x03GET /api/wifi/salt?identifiant=%20AWA+ HTTP/1.1\r\n\r\n'
seed upsert '\x40POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer t\r\nContent-Length: 97\r\n\r\n{"type":"upsert","table":"module1","op_uuid":"o1","base_version":3,"record":{"id":"r1","x":1}}'
seed delete '\x07POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: 60\r\n\r\n{"type":"delete","table":"module1","op_uuid":"o2","id":"r1"}'
seed login '\x20POST /api/wifi/login HTTP/1.1\r\nContent-Length: 120\r\n\r\n{"identifiant":"nouveau","pin_hash_hex":"aa","nouveau_sel_hex":"1","nouveau_pin_hash_hex":"2","nouveau_mdp_hash_hex":"3"}'
seed join '\x05post /api/wifi/rejoindre HTTP/1.1\r\ncontent-length: +16\r\n\r\n{"code":"111111"}'

echo "Fuzzing pendant ${SECONDS_TO_RUN} s…"
log="$BUILD/fuzz.log"
"$BUILD/quorix_lan_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$BUILD/" "$corpus" >"$log" 2>&1
status=$?
grep -E '^stat::|Done [0-9]+ runs' "$log" | sed 's/^/  /'
if [ $status -ne 0 ]; then
  echo "Le fuzzer a trouvé un problème (code $status) ; voir $log et les fichiers crash-* dans $BUILD/."
  tail -40 "$log"
else
  echo "Aucun problème trouvé."
fi
exit 0
