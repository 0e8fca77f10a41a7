#!/bin/sh
# Remakes everything under Resources/ from the sources in tools/ (the
# language files in Resources/config/ are sources themselves and are kept).
#
# usage: tools/make-resources.sh [CONTACT_SHEET.png]
#
# Installs nothing: when a tool is missing it prints the apt-get line.
set -eu
cd "$(dirname "$0")/.."
PY=/usr/bin/python3
FONT_SRC=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
export PYTHONDONTWRITEBYTECODE=1

missing=""
$PY -c 'import cairo' 2>/dev/null || missing="$missing python3-cairo"
$PY -c 'import numpy' 2>/dev/null || missing="$missing python3-numpy"
$PY -c 'import fontTools.subset' 2>/dev/null || missing="$missing python3-fonttools"
command -v lame >/dev/null 2>&1 || missing="$missing lame"
[ -f "$FONT_SRC" ] || missing="$missing fonts-wqy-microhei"
[ -f /usr/share/common-licenses/Apache-2.0 ] || missing="$missing base-files"
if [ -n "$missing" ]; then
    echo "make-resources: missing tools; install them with:" >&2
    echo "  apt-get install -y$missing" >&2
    exit 1
fi

rm -rf Resources/image Resources/imagehd Resources/sound
# the font first: the pictures draw their digits and words from it
$PY tools/font/subset_font.py "$FONT_SRC" Resources
{ cat tools/font/FONT-NOTICE.txt; echo; cat /usr/share/common-licenses/Apache-2.0; } > Resources/FONT-LICENSE.txt
$PY tools/art/make_art.py Resources
$PY tools/sound/synth.py Resources
if [ $# -ge 1 ]; then
    $PY tools/check_resources.py . --contact "$1"
else
    $PY tools/check_resources.py .
fi
