#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (idempotent): Debian packages, then npm packages
# from the committed lock file. Safe to run again; it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libwebkit2gtk-4.1-dev libboost-json1.81-dev libbrotli-dev
  # Unicode tables generated at build time (lower-casing, white space).
  unicode-data python3
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth x11-utils webkit2gtk-driver chromium
  # Outside checkers of real outputs: QR codes, PDF files, encrypted backups, Excel workbooks.
  zbar-tools librsvg2-bin qpdf poppler-utils python3-cryptography python3-openpyxl
  nodejs npm
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from outside Debian (nodesource, nvm): then node and npm are already there.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]}"
if ((${#missing[@]})); then
  echo "Installation des paquets Debian : ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The interface toolchain (Vite 8) needs Node.js 20.19 or newer.
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js $(node --version) est trop ancien : la construction de l'interface demande Node.js 20.19 ou plus récent." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.quorix-lock.sha256
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  npm ci --no-audit --no-fund
  echo "$want" >"$stamp"
fi
