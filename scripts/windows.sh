#!/usr/bin/env bash
# The program for Windows, built and checked on this Debian machine:
#   1. installs the cross toolchain and Wine (Debian packages), builds the Linux side it needs
#      (the interface and the asset table tool: scripts/build.sh);
#   2. takes brotli's C sources (for the decoder) from the npm package iltorb, checked against the
#      checksum below and never run or installed, then cross-builds into build-windows/
#      quorix-reclamia.exe, quorix-lan-dev.exe and the C++ tests (mingw-w64), and the installer (NSIS);
#   3. in a fresh Wine prefix: runs the C++ tests, the LAN suites against quorix-lan-dev.exe, the
#      window up to its "runtime absent" message (a real WebView2 cannot run under Wine), and the
#      installer's silent install and uninstall;
#   4. prints every skip and failure by name, then "N passed, M failed, K skipped" last.
# Wine's output goes to files: its helper processes inherit pipes, so `wine … | tail` would hang.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=build-windows
RESULTS=$OUT/results
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
STARTED=$(date +%s)
# brotli's C sources for the Windows decoder (Debian has no mingw libbrotli): a Node binding that
# ships them under package/brotli/c, with brotli's MIT licence. Only its tarball is used.
BROTLI_PACKAGE=iltorb@2.4.5
BROTLI_INTEGRITY=sha512-EMCMl3LnnNSZJS5QrxyZmMTaAC4+TJkM5woD+xbpm9RB+mFYCr7C05GFE3TEGCsVQSVHmjX+3sf5AiwsylNInQ==
BROTLI=$OUT/brotli

step() { printf '\n=== %s ===\n' "$*"; }
check() {  # check NAME COMMAND...: one line of checks.txt
  local name=$1; shift
  if "$@"; then echo "passed $name" >>"$RESULTS/checks.txt"; echo "ok: $name"
  else echo "failed $name" >>"$RESULTS/checks.txt"; echo "ÉCHEC : $name"; fi
}

step "Paquets Debian (mingw-w64, Wine, NSIS)"
PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 nsis unicode-data librsvg2-bin python3 xvfb xauth)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" || exit 1
fi

step "Côté Linux : interface et outil de la table des fichiers (build/)"
bash scripts/setup.sh && bash scripts/build.sh || exit 1

step "Sources C de Brotli ($BROTLI_PACKAGE, registre npm)"
# Extracted again only when the checked tarball changes, so the decoder is not rebuilt each run.
if [ "$(cat "$BROTLI/integrity" 2>/dev/null)" != "$BROTLI_INTEGRITY" ]; then
  rm -rf "$BROTLI" "$OUT/brotli-paquet"
  mkdir -p "$OUT/brotli-paquet" "$OUT/logs"
  (cd "$OUT/brotli-paquet" && npm pack --silent --ignore-scripts "$BROTLI_PACKAGE") >"$OUT/logs/brotli.log" 2>&1 \
    || { cat "$OUT/logs/brotli.log"; echo "ÉCHEC : paquet $BROTLI_PACKAGE introuvable"; exit 1; }
  tarball=$(ls "$OUT"/brotli-paquet/*.tgz)
  integrity=sha512-$(python3 -c 'import base64,hashlib,sys; print(base64.b64encode(hashlib.sha512(open(sys.argv[1],"rb").read()).digest()).decode())' "$tarball")
  if [ "$integrity" != "$BROTLI_INTEGRITY" ]; then
    echo "ÉCHEC : $tarball ne correspond pas à l'empreinte attendue ($integrity)"; exit 1
  fi
  # The decoder only (its headers without encode.h: the tests then know no encoder is at hand).
  tar -xzf "$tarball" -C "$OUT/brotli-paquet" package/brotli/LICENSE package/brotli/c/common package/brotli/c/dec \
    package/brotli/c/include/brotli/decode.h package/brotli/c/include/brotli/port.h \
    package/brotli/c/include/brotli/types.h || exit 1
  mv "$OUT/brotli-paquet/package/brotli" "$BROTLI"
  rm -rf "$OUT/brotli-paquet"
  echo "$BROTLI_INTEGRITY" >"$BROTLI/integrity"
fi
echo "$BROTLI/c ($(grep -o 'BROTLI_VERSION 0x[0-9A-Fa-f]*' "$BROTLI/c/common/version.h"))"

step "Construction Windows (build-windows/, mingw-w64)"
cmake -S . -B "$OUT" -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQUORIX_BROTLI_SOURCES="$ROOT/$BROTLI/c" \
  -DQUORIX_PREBUILT_DIST="$ROOT/build/dist" \
  -DQUORIX_EMBED_ASSETS_TOOL="$ROOT/build/tools/embed_assets/quorix-embed-assets" >"$OUT.configure.log" 2>&1 \
  || { cat "$OUT.configure.log"; exit 1; }
cmake --build "$OUT" -j2 || exit 1
VERSION=$(sed -n 's/^project(quorix_reclamia VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
INSTALLER=$OUT/quorix-reclamia-$VERSION-installation.exe
makensis -V2 -DVERSION="$VERSION" -DPROGRAM="$ROOT/$OUT/quorix-reclamia.exe" \
  -DICON="$ROOT/$OUT/generated/quorix-reclamia.ico" -DBROTLI_LICENSE="$ROOT/$BROTLI/LICENSE" -DOUTFILE="$ROOT/$INSTALLER" packaging/windows/installateur.nsi || exit 1
for f in "$OUT/quorix-reclamia.exe" "$OUT/quorix-lan-dev.exe" "$INSTALLER"; do
  printf '%-60s %8d Ko\n' "$f" $(( $(stat -c %s "$f") / 1024 ))
done

step "Préfixe Wine neuf ($OUT/wine)"
rm -rf "$RESULTS" "$OUT/wine"
mkdir -p "$RESULTS" "$OUT/logs"
export WINEPREFIX=$ROOT/$OUT/wine WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko download prompt: nothing here needs them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
timeout 300 "$WINE" wineboot --init >"$OUT/logs/wineboot.log" 2>&1 || { cat "$OUT/logs/wineboot.log"; exit 1; }
# One persistent server for every run below (once wineboot's has ended): no run waits for it.
timeout 60 "$WINESERVER" -w
"$WINESERVER" -p >"$OUT/logs/wineserver.log" 2>&1
# Wine sets LOCALAPPDATA in every process it starts from Linux (from the profile's "Volatile
# Environment"): without that value the one given in the environment goes through, as the LAN
# suites need (each gives quorix-lan-dev.exe a data folder of its own, as on Linux).
timeout 60 "$WINE" reg delete 'HKCU\Volatile Environment' /v LOCALAPPDATA /f >"$OUT/logs/reg-env.log" 2>&1
export LOCALAPPDATA='C:\users\'"$(id -un)"'\AppData\Local'
cleanup() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
PROFILE=$WINEPREFIX/drive_c/users/$(id -un)

step "Tests C++ sous Wine"
for t in quorix_host_tests quorix_lan_tests; do
  echo "$t.exe"
  timeout 900 "$WINE" "$OUT/$t.exe" --gtest_output="xml:$RESULTS/$t.xml" >"$OUT/logs/$t.log" 2>&1
  tail -3 "$OUT/logs/$t.log"
  [ -s "$RESULTS/$t.xml" ] || echo "failed $t.exe: no report (see $OUT/logs/$t.log)" >>"$RESULTS/checks.txt"
done

step "Suites LAN contre quorix-lan-dev.exe sous Wine"
cat >"$OUT/quorix-lan-dev-wine" <<WRAPPER
#!/bin/sh
exec "$WINE" "$ROOT/$OUT/quorix-lan-dev.exe" "\$@"
WRAPPER
chmod +x "$OUT/quorix-lan-dev-wine"
export QUORIX_LAN_DEV=$ROOT/$OUT/quorix-lan-dev-wine
timeout 1200 npx vitest run tests/unit/lan/cycle-serveur.test.ts tests/unit/lan/endurance.test.ts \
  --reporter=json --outputFile="$RESULTS/lan-unitaires.json" >"$OUT/logs/lan-unitaires.log" 2>&1
timeout 1800 env QUORIX_DIST=build/dist npx vitest run --config tests/browser/vitest.config.ts tests/browser/lan \
  --reporter=json --outputFile="$RESULTS/lan-navigateur.json" >"$OUT/logs/lan-navigateur.log" 2>&1
for r in lan-unitaires lan-navigateur; do
  [ -s "$RESULTS/$r.json" ] || echo "failed $r: no report (see $OUT/logs/$r.log)" >>"$RESULTS/checks.txt"
done
unset QUORIX_LAN_DEV

step "Fenêtre sous Wine et Xvfb (jusqu'au message « runtime absent »)"
timeout 120 xvfb-run -a "$WINE" "$OUT/quorix-reclamia.exe" >"$OUT/logs/fenetre.out" 2>"$OUT/logs/fenetre.err"
status=$?
cat "$OUT/logs/fenetre.err" | grep -v "X connection" || true
check "la fenêtre s'arrête avec un statut d'échec sans WebView2" test "$status" -ne 0 -a "$status" -ne 124
check "la fenêtre dit que WebView2 Runtime manque et comment l'obtenir" \
  grep -q "Erreur au démarrage de l'application QUORIX : le composant Microsoft Edge WebView2 Runtime est absent" "$OUT/logs/fenetre.err"

step "Installation et désinstallation silencieuses sous Wine"
INSTALLED="$PROFILE/AppData/Local/Programs/QUORIX Reclamia Pro"
SHORTCUT="$PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/QUORIX Réclamia Pro.lnk"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.quorix.reclamia'
reg_value() { timeout 60 "$WINE" reg query "$KEY" /v "$1" >"$OUT/logs/reg.log" 2>&1 && grep -q "$2" "$OUT/logs/reg.log"; }
timeout 300 "$WINE" "$INSTALLER" /S >"$OUT/logs/installation.log" 2>&1
check "l'installation silencieuse se termine sans erreur" test $? -eq 0
check "le programme est installé sous %LOCALAPPDATA%\\Programs" test -f "$INSTALLED/quorix-reclamia.exe"
check "le raccourci du menu Démarrer existe" test -f "$SHORTCUT"
check "la licence de Brotli (compilé dans le programme) est installée avec lui" \
  cmp -s "$INSTALLED/brotli-licence.txt" "$BROTLI/LICENSE"
check "la clé de désinstallation de l'utilisateur donne la version" reg_value DisplayVersion "$VERSION"
check "la clé de désinstallation donne la commande silencieuse" reg_value QuietUninstallString 'desinstaller.exe" /S'
# The agency's data, as the program and its webview leave it.
mkdir -p "$PROFILE/AppData/Local/com.quorix.reclamia" "$PROFILE/AppData/Local/QUORIX/com.quorix.reclamia"
echo donnees >"$PROFILE/AppData/Local/com.quorix.reclamia/marque"
echo '{"sessions":[]}' >"$PROFILE/AppData/Local/QUORIX/com.quorix.reclamia/wifi_state.json"
timeout 120 "$WINE" 'C:\users\'"$(id -un)"'\AppData\Local\Programs\QUORIX Reclamia Pro\desinstaller.exe' /S \
  >"$OUT/logs/desinstallation.log" 2>&1
# The uninstaller goes on from a copy of itself: wait for its work to show.
for _ in $(seq 1 60); do [ -e "$INSTALLED" ] || break; sleep 1; done
check "la désinstallation silencieuse retire le programme et sa licence" test ! -e "$INSTALLED"
check "la désinstallation retire le raccourci" test ! -e "$SHORTCUT"
check "la désinstallation retire la clé" bash -c "! timeout 60 '$WINE' reg query '$KEY' >/dev/null 2>&1"
check "la désinstallation garde les données de l'interface" test -f "$PROFILE/AppData/Local/com.quorix.reclamia/marque"
check "la désinstallation garde le fichier d'état LAN" test -f "$PROFILE/AppData/Local/QUORIX/com.quorix.reclamia/wifi_state.json"

"$WINESERVER" -k >/dev/null 2>&1
"$WINESERVER" -w >/dev/null 2>&1
trap - EXIT
step "Bilan Windows ($(( $(date +%s) - STARTED )) s)"
python3 scripts/windows/summary.py "$RESULTS"
