#!/usr/bin/env bash
# Makes docs/Kestrin.png, the README's picture: the staged plug-in in our host, with the example state and one note.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
env -u DISPLAY ./dev run --example --headless --picture docs/Kestrin.png C5:100
