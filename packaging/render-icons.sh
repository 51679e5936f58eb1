#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon's PNG sizes from its SVG, and the Windows icon
# (tarnwhistle.ico) from six of them. They are committed, so building and packaging need
# no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
cd "$(dirname "$0")/icons"

id=org.brackenmoor.Tarnwhistle
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --format png "$id.svg" --output "${size}x${size}/$id.png"
done

# Windows takes the sizes it shows from one .ico file: 16 to 64 pixels for lists, menus
# and the taskbar, 256 for large views (stored as PNG inside the file).
convert {16,24,32,48,64,256}x*/"$id.png" tarnwhistle.ico
