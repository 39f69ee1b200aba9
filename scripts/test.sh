#!/usr/bin/env bash
# Sets up and runs every test: C++ (plain, then AddressSanitizer + UBSan), interface unit tests,
# browser tests in Debian's Chromium, the real desktop window under Xvfb, then the program built
# for Windows and checked under Wine (scripts/windows.sh, whose count closes the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

step() { printf '\n=== %s ===\n' "$*"; }

step "Construction (build/)"
bash scripts/build.sh

step "Tests C++"
ctest --test-dir build --output-on-failure -j2

step "Tests C++ sous AddressSanitizer et UndefinedBehaviorSanitizer (build-san/)"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DQUORIX_BUILD_APP=OFF -DQUORIX_SANITIZE=address,undefined >/dev/null
cmake --build build-san -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-san --output-on-failure -j2

step "Vérification des types (TypeScript strict)"
npx tsc --noEmit -p tsconfig.json

step "Tests unitaires de l'interface (Vitest)"
npx vitest run --config vitest.config.ts

step "Tests navigateur (Chromium)"
QUORIX_DIST=build/dist npx vitest run --config tests/browser/vitest.config.ts --passWithNoTests

step "Tests de bout en bout dans la fenêtre réelle (Xvfb + WebKitWebDriver)"
QUORIX_PROGRAM=build/quorix-reclamia npx vitest run --config tests/desktop/vitest.config.ts --passWithNoTests

printf '\nTous les tests Linux sont passés.\n'

step "Programme pour Windows : construction croisée, tests sous Wine, installateur (scripts/windows.sh)"
bash scripts/windows.sh
