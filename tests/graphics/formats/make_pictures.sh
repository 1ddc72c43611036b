#!/usr/bin/env bash
# Has ImageMagick write one small picture in many formats, each with its own reading of the file as NAME.bgra.
set -euo pipefail
mkdir -p "$1" && cd "$1"
convert -size 13x7 -seed 1 plasma: \( -size 13x7 gradient: \) -alpha off -compose CopyOpacity -composite -depth 8 source.miff

picture() {
    local format=${1%%:*} name=${1#*:}
    shift
    convert source.miff "$@" "$format:$name"
    convert "$name" -auto-orient -depth 8 "bgra:$name.bgra"
}

flat=(-alpha off)
picture bmp3:1.bmp "${flat[@]}" -monochrome
picture bmp3:4.bmp "${flat[@]}" -colors 16 -type Palette -compress None
picture bmp3:8.bmp "${flat[@]}" -colors 60 -type Palette -compress None
picture bmp3:rle8.bmp "${flat[@]}" -colors 60 -type Palette -compress RLE
picture bmp3:24.bmp "${flat[@]}" -type TrueColor
picture bmp3:32.bmp -define bmp3:alpha=true
picture bmp2:core.bmp "${flat[@]}" -colors 16 -type Palette
picture tga:24.tga "${flat[@]}" -type TrueColor -orient BottomLeft -compress None
picture tga:32.tga -orient BottomLeft -compress None
picture png24:rgb.png "${flat[@]}"
picture png32:rgba.png -units PixelsPerInch -density 192
picture png32:interlaced.png -interlace PNG
picture png48:deep.png "${flat[@]}"
picture png:palette.png "${flat[@]}" -colors 4 -depth 8 -type Palette
picture png:grey.png "${flat[@]}" -colorspace Gray -depth 4 -define png:color-type=0 -define png:bit-depth=4
picture jpg:photo.jpg "${flat[@]}" -quality 100 -sampling-factor 1x1
# Away from black and white, where a filter that overshoots would be cut off between its two passes.
picture png24:soft.png "${flat[@]}" +level 25%,75%
convert soft.png -filter Lanczos -resize 26x14! -depth 8 bgra:doubled.bgra
convert soft.png -scale 5x3! -alpha opaque -depth 8 bgra:shrunk.bgra
touch done
