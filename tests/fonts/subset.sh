#!/usr/bin/env bash
# Remakes the Han and colour emoji faces under tests/fonts from the Debian packages, cut down to the
# characters the tests draw: the whole faces are about 50 MB. Run by hand after adding a character
# to characters.txt (or a fixture, a string table or a text test), then rerun the tests and commit
# the faces with the change. CI does not run it: the faces it writes are kept in the repository.
#
# Needs: python3-fonttools fonts-noto-cjk fonts-noto-color-emoji (Debian 12).
set -euo pipefail
cd "$(dirname "$0")/../.."

# What the tests draw: the hand list, the fixtures and string tables, and the tests of the text
# fonts themselves.
sources=(tests/fonts/characters.txt translations/*.po tests/golden/fixtures tests/data/multiscript
         tests/platform/ui/render/TextScriptsTest.cpp tests/cli/LayoutAuditTest.cpp)

# Fresh folders: fontconfig trusts its cache of a folder until the folder itself changes, which
# rewriting the files in it does not do.
rm -rf tests/fonts/noto-cjk tests/fonts/noto-emoji
mkdir tests/fonts/noto-cjk tests/fonts/noto-emoji

/usr/bin/python3 - "${sources[@]}" <<'EOF'
import os, sys, unicodedata
from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

fonts = "tests/fonts"
cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-{}.ttc"
emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

text = set()
for source in sys.argv[1:]:
    files = [os.path.join(d, f) for d, _, fs in os.walk(source) for f in fs] \
        if os.path.isdir(source) else [source]
    for name in files:
        with open(name, encoding="utf-8") as f:
            text.update(f.read())

# Characters the text fonts have never reach a Han face, except those Pango draws in the font of
# their neighbours: spaces, joiners and variation selectors.
covered = set()
for d in ("inter", "noto"):
    for f in os.listdir(os.path.join(fonts, d)):
        if f.endswith((".otf", ".ttf")):
            covered.update(TTFont(os.path.join(fonts, d, f))["cmap"].getBestCmap())
def neighbours(c):
    return unicodedata.category(c) in ("Zs", "Cf") or 0xFE00 <= ord(c) <= 0xFE0F
han = "".join(sorted(c for c in text if ord(c) not in covered or neighbours(c)))

def cut(font, chars, out):
    options = subset.Options()
    options.layout_features = ["*"] # every feature, so the sequences and forms shape as before
    options.name_IDs = ["*"]        # with the copyright and licence entries
    options.name_languages = ["*"]
    options.notdef_outline = True
    # Pango aligns a run in this face to the line's baseline by the face's baselines (BASE, which
    # holds no glyphs): without them a line mixing Han and Latin sits lower.
    options.drop_tables.remove("BASE")
    options.no_subset_tables.append("BASE")
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    font.save(out)
    print(f"{out}: {os.path.getsize(out)} bytes")

# The files keep the packages' dates and bounding boxes, so running this again writes the same
# bytes.
for weight in ("Regular", "Bold"):
    # The faces in the order of the package's collection: JP, KR, SC, TC, HK (then Mono, not kept).
    collection = TTCollection(cjk.format(weight), recalcTimestamp=False, recalcBBoxes=False)
    for number, region in enumerate(("JP", "KR", "SC", "TC", "HK")):
        cut(collection.fonts[number], han, f"{fonts}/noto-cjk/NotoSansCJK{region}-{weight}.otf")

# The emoji face keeps every character of the texts it has: sequences (joined families, flags,
# keycaps, skin tones) are ligatures of their parts, and its bitmaps (CBDT, CBLC) are kept.
cut(TTFont(emoji, recalcTimestamp=False, recalcBBoxes=False), "".join(sorted(text)),
    f"{fonts}/noto-emoji/NotoColorEmoji.ttf")
EOF

# The licence beside each folder, with the faces' own copyright lines. The licence lets the faces
# be cut down under their own names, as it reserves none of them.
licence() {
  { /usr/bin/python3 -c 'import sys; from fontTools.ttLib import TTFont
print(TTFont(sys.argv[1])["name"].getDebugName(0))' "$1"
    echo "Cut down to a few characters from Debian's $3 by tests/fonts/subset.sh."
    echo
    sed -n '/^This Font Software is licensed/,$p' tests/fonts/noto/OFL.txt
  } >"$2"
}
licence tests/fonts/noto-cjk/NotoSansCJKJP-Regular.otf tests/fonts/noto-cjk/OFL.txt fonts-noto-cjk
licence tests/fonts/noto-emoji/NotoColorEmoji.ttf tests/fonts/noto-emoji/OFL.txt \
  fonts-noto-color-emoji
