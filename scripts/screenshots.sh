#!/usr/bin/env bash
# Takes the README's pictures of the real Zorvane.exe under Wine into docs/screenshots/ (a rerun
# refreshes them). Names picture only some: menu, dialog, picker, grab, blur, shortcuts, programs,
# edges.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
# shellcheck source=wine-env.sh
source scripts/wine-env.sh
exec /usr/bin/python3 scripts/screenshots.py "$@"
