#!/bin/sh
# Draws the toolbar and window icons of the main window (ImageMagick).
# Run in resources/icons/; the PNG files are kept in the repository.
set -e
C="convert -size 16x16 xc:none"
# New: a blank page with a folded corner
$C -fill white -stroke '#404040' -draw "polygon 3,1 10,1 13,4 13,14 3,14" \
   -fill '#d0d0d0' -draw "polygon 10,1 10,4 13,4" new.png
# Open: a yellow folder
$C -fill '#e8c040' -stroke '#806010' -draw "polygon 1,4 6,4 7,5 14,5 14,14 1,14" \
   -fill '#f8e080' -draw "polygon 3,8 15,8 13,14 1,14" open.png
# Save: a floppy disk
$C -fill '#3060b0' -stroke '#102050' -draw "rectangle 1,1 14,14" \
   -fill white -stroke none -draw "rectangle 4,2 11,6" \
   -fill '#c0c0c0' -draw "rectangle 4,10 11,14" -fill '#3060b0' -draw "rectangle 9,11 10,13" save.png
# Save As: the floppy with a pencil across it
convert save.png -stroke '#c04000' -strokewidth 2 -draw "line 6,13 14,5" \
   -stroke '#f0c080' -strokewidth 1 -draw "line 5,14 6,13" saveas.png
# Data sheet: a page with a grid and a falling curve
$C -fill white -stroke '#404040' -draw "rectangle 2,1 13,14" \
   -stroke '#a0a0ff' -draw "line 4,4 11,4" -draw "line 4,7 11,7" -draw "line 4,10 11,10" \
   -stroke '#d00000' -fill none -draw "polyline 4,4 6,8 8,10 11,11" datasheet.png
# Results list: a page of table rows
$C -fill white -stroke '#404040' -draw "rectangle 2,1 13,14" \
   -stroke '#404040' -draw "line 5,1 5,14" \
   -stroke '#808080' -draw "line 2,4 13,4" -draw "line 2,7 13,7" -draw "line 2,10 13,10" list.png
# Printer
$C -fill white -stroke '#404040' -draw "rectangle 4,1 11,6" \
   -fill '#a0a0a0' -draw "rectangle 1,6 14,11" \
   -fill white -draw "rectangle 4,10 11,14" -fill '#00c000' -stroke none -draw "point 12,8" printer.png
# Window icon: a borehole with its water level and the h-t curve
convert -size 32x32 xc:'#f0f0f0' -fill '#c09060' -stroke none -draw "rectangle 0,8 31,31" \
   -fill white -draw "rectangle 5,4 10,29" -fill '#4080e0' -draw "rectangle 5,14 10,29" \
   -fill none -stroke '#202020' -draw "line 5,4 5,29" -draw "line 10,4 10,29" \
   -stroke '#d00000' -strokewidth 2 -draw "polyline 14,12 18,19 23,22 30,23" melkova.png
# The desktop's icon in the icon theme's sizes (hicolor/NxN/melkova.png): the
# window icon drawn once at 256 × 256 and scaled down.
convert -size 256x256 xc:'#f0f0f0' -fill '#c09060' -stroke none -draw "rectangle 0,64 255,255" \
   -fill white -draw "rectangle 40,32 87,239" -fill '#4080e0' -draw "rectangle 40,112 87,239" \
   -fill none -stroke '#202020' -strokewidth 6 -draw "line 40,32 40,239" -draw "line 87,32 87,239" \
   -stroke '#d00000' -strokewidth 14 -draw "polyline 112,96 144,152 184,176 244,184" /tmp/melkova-256.png
for n in 16 22 24 32 48 64 128 256; do
  mkdir -p hicolor/${n}x${n}
  convert /tmp/melkova-256.png -resize ${n}x${n} hicolor/${n}x${n}/melkova.png
done
rm -f /tmp/melkova-256.png
# The icon of melkova.exe on Windows: the same sizes in one file.
convert hicolor/16x16/melkova.png hicolor/24x24/melkova.png hicolor/32x32/melkova.png \
   hicolor/48x48/melkova.png hicolor/64x64/melkova.png hicolor/256x256/melkova.png ../windows/melkova.ico
