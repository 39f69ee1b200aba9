#!/usr/bin/env bash
# Sets up, builds and starts QUORIX Réclamia Pro. Without a display, it starts under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Aucun affichage graphique (DISPLAY) : démarrage dans un affichage virtuel Xvfb."
  echo "Sans écran, la fenêtre n'est pas visible ; utilisez un poste avec bureau pour travailler."
  exec xvfb-run -a -s "-screen 0 1400x1000x24" ./build/quorix-reclamia
fi
exec ./build/quorix-reclamia
