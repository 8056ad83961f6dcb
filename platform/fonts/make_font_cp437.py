#!/usr/bin/env python3
"""Builds platform/font_cp437.cpp: the code page 437 BIOS fonts at 8x8, 8x14
and 8x16 from the Schumacher Clean and misc-fixed X11 bitmap fonts
(Debian package xfonts-base). Box-drawing, block and shade characters are
drawn here so they join exactly at the cell edges.

Usage: make_font_cp437.py OUT.cpp [FONT_DIR]
"""
import gzip
import struct
import sys

FONT_DIR = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/X11/misc"

# Fonts tried in order for each cell height: Clean first, then misc-fixed
# (which covers the symbols of 437 that Latin-1 lacks).
SOURCES = {
    8: ["clR8x8", "5x8", "6x9", "6x10"],
    14: ["clR8x14", "8x13", "7x14", "7x13"],
    16: ["clR8x16", "8x13", "7x14", "9x15"],
}

CP437 = (
    [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
     0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
     0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
     0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC]
    + list(range(0x20, 0x7F)) + [0x2302] +
    [0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
     0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
     0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
     0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
     0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
     0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
     0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
     0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
     0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
     0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
     0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
     0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
     0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
     0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
     0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
     0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0])
assert len(CP437) == 256


class Pcf:
    """The glyphs of a PCF bitmap font: {code: (rows, width, ascent, descent, lsb)}."""

    def __init__(self, path):
        data = gzip.open(path).read()
        assert data[:4] == b"\x01fcp"
        count = struct.unpack_from("<i", data, 4)[0]
        tables = {}
        for i in range(count):
            t, fmt, size, off = struct.unpack_from("<iiii", data, 8 + 16 * i)
            tables[t] = (fmt, off)
        self.data = data
        metrics = self._metrics(tables[4])
        bitmaps = self._bitmaps(tables[8])
        encoding = self._encodings(tables[32])
        self.ascent, self.descent = self._accel(tables.get(256) or tables[2])
        self.glyphs = {}
        for code, index in encoding.items():
            lsb, rsb, width, asc, desc = metrics[index]
            self.glyphs[code] = (bitmaps[index], lsb, rsb, asc, desc)

    def _fmt(self, off):
        fmt = struct.unpack_from("<i", self.data, off)[0]
        order = ">" if fmt & 4 else "<"
        return fmt, order

    def _metrics(self, entry):
        fmt, off = entry
        fmt, o = self._fmt(off)
        out = []
        if fmt & 0x100:
            n = struct.unpack_from(o + "h", self.data, off + 4)[0]
            for i in range(n):
                b = self.data[off + 6 + 5 * i: off + 11 + 5 * i]
                out.append(tuple(x - 0x80 for x in b))
        else:
            n = struct.unpack_from(o + "i", self.data, off + 4)[0]
            for i in range(n):
                v = struct.unpack_from(o + "hhhhhH", self.data, off + 8 + 12 * i)
                out.append(v[:5])
        self.metrics = out
        return out

    def _bitmaps(self, entry):
        fmt, off = entry
        fmt, o = self._fmt(off)
        n = struct.unpack_from(o + "i", self.data, off + 4)[0]
        offsets = struct.unpack_from(o + "%di" % n, self.data, off + 8)
        base = off + 8 + 4 * n + 16
        pad = 1 << (fmt & 3)
        msbit = bool(fmt & 8)
        out = []
        for i in range(n):
            lsb, rsb, width, asc, desc = self.metrics[i]
            w = rsb - lsb
            row_bytes = ((w + 7) // 8 + pad - 1) // pad * pad
            rows = []
            p = base + offsets[i]
            for r in range(asc + desc):
                bits = 0
                for x in range(w):
                    byte = self.data[p + r * row_bytes + x // 8]
                    bit = (byte >> (7 - x % 8)) & 1 if msbit else (byte >> (x % 8)) & 1
                    bits |= bit << (w - 1 - x)
                rows.append((bits, w))
            out.append(rows)
        return out

    def _encodings(self, entry):
        fmt, off = entry
        fmt, o = self._fmt(off)
        min2, max2, min1, max1, default = struct.unpack_from(o + "hhhhh", self.data, off + 4)
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        idx = struct.unpack_from(o + "%dH" % n, self.data, off + 14)
        out = {}
        k = 0
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                if idx[k] != 0xFFFF:
                    out[b1 * 256 + b2] = idx[k]
                k += 1
        return out

    def _accel(self, entry):
        fmt, off = entry
        fmt, o = self._fmt(off)
        asc, desc = struct.unpack_from(o + "ii", self.data, off + 4 + 8)
        return asc, desc

    def cell(self, code, height):
        """The glyph placed in an 8-wide cell of the given height, or None."""
        if code not in self.glyphs:
            return None
        rows, lsb, rsb, asc, desc = self.glyphs[code]
        font_h = self.ascent + self.descent
        if font_h > height:
            return None
        top = (height - font_h + 1) // 2  # baseline placement, padding split
        baseline = top + self.ascent
        x_shift = 0
        width = rsb - lsb
        if lsb < 0 or rsb > 8:
            if width > 8:
                return None
            x_shift = -lsb if lsb < 0 else 8 - rsb
        out = [0] * height
        for r, (bits, w) in enumerate(rows):
            y = baseline - asc + r
            if y < 0 or y >= height:
                if bits:
                    return None
                continue
            # bits are w wide starting at x = lsb
            x0 = lsb + x_shift
            byte = 0
            for x in range(w):
                if (bits >> (w - 1 - x)) & 1:
                    byte |= 0x80 >> (x0 + x)
            out[y] = byte & 0xFF
        # Narrow fonts: centre in the cell when they do not use the right column.
        return out


# --- drawn characters -----------------------------------------------------

def box(code, h):
    """Box-drawing, block and shade characters (B0h-DFh)."""
    out = [0] * h
    if code in (0xB0, 0xB1, 0xB2):
        patterns = {0xB0: (0x22, 0x88), 0xB1: (0x55, 0xAA), 0xB2: (0xDD, 0x77)}[code]
        return [patterns[y % 2] if code != 0xB0 else (0x22 if y % 4 == 0 else 0x88 if y % 4 == 2 else 0) for y in range(h)] \
            if code == 0xB0 else [patterns[y % 2] for y in range(h)]
    if code == 0xDB:
        return [0xFF] * h
    if code == 0xDC:
        return [0 if y < h // 2 else 0xFF for y in range(h)]
    if code == 0xDF:
        return [0xFF if y < h // 2 else 0 for y in range(h)]
    if code == 0xDD:
        return [0xF0] * h
    if code == 0xDE:
        return [0x0F] * h
    # Lines: for each of the four directions 0 none, 1 single, 2 double.
    # (up, down, left, right)
    table = {
        0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
        0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
        0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
        0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
        0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
        0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
        0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
        0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
        0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
        0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
    }
    up, down, left, right = table[code]
    grid = [[0] * 8 for _ in range(h)]
    cy = h // 2 - 1 if h > 8 else 3   # single horizontal line row
    cx = 3                            # single vertical line column
    vcols = {1: [cx], 2: [cx - 1, cx + 2]}
    hrows = {1: [cy], 2: [cy - 1, cy + 1]}
    hv = max(up, down)
    hh = max(left, right)

    def set_(x, y):
        if 0 <= x < 8 and 0 <= y < h:
            grid[y][x] = 1

    # vertical strokes
    for kind, y0, y1 in ((up, 0, None), (down, None, h)):
        if not kind:
            continue
        for c in vcols[kind]:
            # how far the stroke reaches towards the centre
            if y1 is None:  # up: rows 0..meet
                if hh == 2 and kind == 2:
                    # double meets double: stop at the near horizontal line
                    if left == 2 and right == 2:
                        end = hrows[2][0]
                    elif (left == 2 and c < cx) or (right == 2 and c > cx):
                        end = hrows[2][0]
                    else:
                        end = hrows[2][1]
                elif hh == 2:
                    end = hrows[2][1]
                else:
                    end = cy
                for y in range(0, end + 1):
                    set_(c, y)
            else:  # down: rows meet..h-1
                if hh == 2 and kind == 2:
                    if left == 2 and right == 2:
                        start = hrows[2][1]
                    elif (left == 2 and c < cx) or (right == 2 and c > cx):
                        start = hrows[2][1]
                    else:
                        start = hrows[2][0]
                elif hh == 2:
                    start = hrows[2][0]
                else:
                    start = cy
                for y in range(start, h):
                    set_(c, y)
    # horizontal strokes
    for kind, side in ((left, -1), (right, 1)):
        if not kind:
            continue
        for r in hrows[kind]:
            if hv == 2 and kind == 2:
                if up == 2 and down == 2:
                    meet = vcols[2][0] if side < 0 else vcols[2][1]
                elif (up == 2 and r < cy) or (down == 2 and r > cy):
                    meet = vcols[2][0] if side < 0 else vcols[2][1]
                else:
                    meet = vcols[2][1] if side < 0 else vcols[2][0]
            elif hv == 2:
                meet = vcols[2][1] if side < 0 else vcols[2][0]
            else:
                meet = cx
            xs = range(0, meet + 1) if side < 0 else range(meet, 8)
            for x in xs:
                set_(x, r)
    for y in range(h):
        out[y] = sum(0x80 >> x for x in range(8) if grid[y][x])
    return out


def build(height):
    fonts = [Pcf("%s/%s.pcf.gz" % (FONT_DIR, name)) for name in SOURCES[height]]
    glyphs = []
    missing = []
    for code in range(256):
        u = CP437[code]
        if code in (0, 32, 255):
            glyphs.append([0] * height)
            continue
        if 0xB0 <= code <= 0xDF:
            glyphs.append(box(code, height))
            continue
        g = None
        for f in fonts:
            g = f.cell(u, height)
            if g is not None and any(g):
                break
            g = None
        if g is None:
            missing.append(code)
            g = [0] * height
        glyphs.append(g)
    glyphs[8] = [~b & 0xFF for b in glyphs[7]]
    return glyphs, missing


def main():
    out_path = sys.argv[1]
    parts = []
    for h, name in ((8, "kFont8x8"), (14, "kFont8x14"), (16, "kFont8x16")):
        glyphs, missing = build(h)
        if missing:
            sys.stderr.write("8x%d: no glyph for %s\n" % (h, " ".join("%02X" % c for c in missing)))
        lines = []
        for code, g in enumerate(glyphs):
            lines.append("    " + ", ".join("0x%02X" % b for b in g) + ",  // %02X" % code)
        parts.append("const uint8_t %s[256 * %d] = {\n%s\n};\n" % (name, h, "\n".join(lines)))
    with open(out_path, "w") as f:
        f.write(HEADER)
        f.write('#include "platform/font_cp437.h"\n\nnamespace zrk {\n\n')
        f.write("\n".join(parts))
        f.write("\nconst uint8_t* rom_font(int height) {\n"
                "  if (height == 8) return kFont8x8;\n"
                "  if (height == 14) return kFont8x14;\n"
                "  return kFont8x16;\n}\n\n}  // namespace zrk\n")


HEADER = """// Generated by platform/fonts/make_font_cp437.py from the X11 bitmap fonts
// of Debian's xfonts-base (Schumacher Clean clR8x8/clR8x14/clR8x16 and the
// misc-fixed fonts); box-drawing, block and shade characters drawn by the
// script. Do not edit; run the script.
//
// Schumacher Clean: Copyright 1989 Dale Schumacher, dal@syntel.mn.org,
// 399 Beacon Ave., St. Paul, MN 55104-3527. Permission to use, copy,
// modify, and distribute this software and its documentation for any
// purpose and without fee is hereby granted, provided that the above
// copyright notice appear in all copies and that both that copyright notice
// and this permission notice appear in supporting documentation, and that
// the name of Dale Schumacher not be used in advertising or publicity
// pertaining to distribution of the software without specific, written
// prior permission. Dale Schumacher makes no representations about the
// suitability of this software for any purpose. It is provided "as is"
// without express or implied warranty.
//
// misc-fixed: Public domain font. Share and enjoy.

"""

if __name__ == "__main__":
    main()
