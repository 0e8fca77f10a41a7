#!/usr/bin/env bash
# Builds Wobblet and starts it in a window. Without a display it says so and plays a headless demo game.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DWOBBLET_BENCH=OFF -DWOBBLET_JNI=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target wobblet

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build-release/desktop/wobblet "$@"
fi
echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): playing one headless demo game instead."
exec build-release/desktop/wobblet --headless --autoplay --seed 7 --frames 20000 \
    --data-dir "$(mktemp -d)" --screenshot wobblet-demo.png "$@"
