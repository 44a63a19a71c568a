#!/usr/bin/env python3
"""Draws the program's icons (PNG) and the demo product's pictures (BMP).

Nothing but the standard library: shapes are sampled four times per pixel in
each direction for smooth edges. Run it from the repository root:

    python3 tools/draw_pictures.py [side_width side_height offer_width offer_height]
"""
import math
import struct
import sys
import zlib

SAMPLES = 4


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255 at pixel centres, already averaged."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)


def sampled(shape):
    """shape(fx, fy) -> (r, g, b, a) or None; returns an averaged pixel function."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                c = shape(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                if c is None:
                    continue
                a = c[3] / 255.0
                for i in range(3):
                    acc[i] += c[i] * a
                acc[3] += a
        n = SAMPLES * SAMPLES
        if acc[3] == 0:
            return (0, 0, 0, 0)
        return tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(255 * acc[3] / n)),)
    return pixel


def scaled(shape, size):
    """The shape, drawn on a 32-unit square, stretched to size x size pixels."""
    unit = 32.0 / size
    return lambda x, y: shape(x * unit, y * unit)


def inside_rect(x, y, l, t, r, b):
    return l <= x < r and t <= y < b


def dist(x, y, cx, cy):
    return math.hypot(x - cx, y - cy)


OUTLINE = (40, 40, 40, 255)


def printed_form(x, y):
    # A sheet with a folded corner and text lines.
    if not inside_rect(x, y, 7, 3, 25, 29):
        return None
    if x + (29 - y) * 0 > 19 and y < 3 + (x - 19):
        return None
    edge = x < 8 or x >= 24 or y < 4 or y >= 28 or (x >= 19 and abs((y - 3) - (x - 19)) < 0.8)
    if edge:
        return OUTLINE
    if x >= 19 and y < 9 and (y - 3) > (x - 19):
        return (200, 200, 200, 255)
    for line_y in (11, 15, 19, 23):
        if line_y <= y < line_y + 1.3 and 10 <= x < (21 if line_y != 23 else 17):
            return (40, 70, 160, 255)
    return (255, 255, 255, 255)


def modem(x, y):
    # A flat box with a front panel of lights and a telephone cord.
    if inside_rect(x, y, 3, 13, 29, 24):
        if x < 4 or x >= 28 or y < 14 or y >= 23:
            return OUTLINE
        if 17.5 <= y < 19.5:
            for i, colour in enumerate(((40, 200, 60), (40, 200, 60), (230, 180, 30), (220, 50, 40))):
                if 6 + 4 * i <= x < 8 + 4 * i:
                    return colour + (255,)
        return (190, 195, 205, 255)
    if inside_rect(x, y, 6, 24, 9, 26) or inside_rect(x, y, 23, 24, 26, 26):
        return OUTLINE
    d = dist(x, y, 22, 13)
    if 6 <= d < 7.4 and y < 12:
        return (40, 40, 40, 255)
    return None


def globe(x, y):
    d = dist(x, y, 16, 16)
    if d >= 13.5:
        return None
    if d >= 12.5:
        return (20, 60, 130, 255)
    # Meridians and parallels over an ocean with two land shapes.
    lon = (x - 16) / 13.0
    lat = (y - 16) / 13.0
    if abs(y - 16) < 0.5 or abs(x - 16) < 0.5:
        return (230, 240, 255, 255)
    r = math.sqrt(max(0.0, 1 - lat * lat))
    if r > 0 and abs(abs(lon) / r - 0.6) < 0.05:
        return (230, 240, 255, 255)
    if abs(abs(lat) - 0.55) < 0.04:
        return (230, 240, 255, 255)
    if dist(x, y, 11, 11) < 5 or dist(x, y, 21, 20) < 4.5 or dist(x, y, 14, 22) < 3:
        return (60, 160, 70, 255)
    return (60, 130, 220, 255)


def bullet(x, y):
    # The icon's top is level with its text's top: the ball sits in the middle
    # of the first line (13 pixels of the 8-point dialog font), not of the icon.
    d = dist(x, y, 16, 7)
    if d >= 5.5:
        return None
    # A raised blue ball, lighter towards the upper left.
    light = max(0.0, 1 - dist(x, y, 14, 5) / 7)
    return (int(30 + 150 * light), int(80 + 140 * light), int(190 + 60 * light), 255)


def information(x, y):
    d = dist(x, y, 16, 16)
    if d >= 14:
        return None
    if d >= 13:
        return (20, 50, 140, 255)
    white = (255, 255, 255, 255)
    if dist(x, y, 16, 9.5) < 2:
        return white
    if inside_rect(x, y, 14.5, 13, 17.5, 23) or inside_rect(x, y, 13, 13, 17.5, 14.5) \
            or inside_rect(x, y, 13, 21.5, 19, 23):
        return white
    return (40, 90, 200, 255)


ICONS = {201: printed_form, 202: modem, 203: globe, 646: bullet, 660: information}
APPLICATION_ICON_SIZES = (32, 48, 64, 128, 256)

# A 5 x 7 pixel face for the few letters the demo pictures spell.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    " ": ["00000"] * 7,
}


def text_mask(text, scale):
    width = (6 * len(text) - 1) * scale
    height = 7 * scale

    def hit(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return False
        index = int(x) // (6 * scale)
        column = (int(x) % (6 * scale)) // scale
        if column >= 5:
            return False
        return GLYPHS[text[index]][int(y) // scale][column] == "1"
    return width, height, hit


def bmp(path, width, height, bits, rows, palette=None):
    """rows: bottom-up list of pixel rows (palette indices or (r, g, b))."""
    stride = ((width * bits + 31) // 32) * 4
    body = bytearray()
    for row in rows:
        line = bytearray()
        for value in row:
            if bits == 8:
                line.append(value)
            else:
                line.extend((value[2], value[1], value[0]))
        line.extend(b"\0" * (stride - len(line)))
        body.extend(line)
    colours = len(palette) if palette else 0
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in (palette or []))
    offset = 14 + 40 + len(table)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 3780, 3780,
                         colours, 0)
    data = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset) + header + table + body
    with open(path, "wb") as out:
        out.write(data)


def side_bitmap(path, width, height):
    # 8 bits per pixel: a 192-step gradient from deep blue to teal, white rings
    # and the product's name; palette entries 0..191 gradient, 192..255 highlights.
    palette = []
    for i in range(192):
        t = i / 191.0
        palette.append((int(10 + 20 * t), int(40 + 120 * t), int(110 + 80 * t)))
    for i in range(64):
        t = i / 63.0
        palette.append((int(120 + 135 * t), int(170 + 85 * t), int(210 + 45 * t)))
    scale = max(2, width // 40)
    tw, th, hit = text_mask("VEXA", scale)
    tx, ty = (width - tw) // 2, height // 5
    rows = []
    for y in range(height - 1, -1, -1):
        row = []
        for x in range(width):
            t = (y / max(1, height - 1)) * 0.8 + (x / max(1, width - 1)) * 0.2
            value = int(t * 191)
            ring = dist(x, y, width * 0.5, height * 0.62)
            for radius in (width * 0.18, width * 0.3, width * 0.42):
                if abs(ring - radius) < 1.2:
                    value = 192 + int(40 * (1 - ring / (width * 0.5)) + 20)
            if hit(x - tx, y - ty):
                value = 255
            row.append(max(0, min(255, value)))
        rows.append(row)
    bmp(path, width, height, 8, rows, palette)


def offer_picture(path, width, height):
    # 24 bits per pixel: a warm gradient card with the word OFFER and a badge.
    scale = max(3, width // 60)
    tw, th, hit = text_mask("OFFER", scale)
    tx, ty = (width - tw) // 2, height // 3 - th // 2
    rows = []
    for y in range(height - 1, -1, -1):
        row = []
        for x in range(width):
            t = y / max(1, height - 1)
            colour = (int(250 - 40 * t), int(170 - 90 * t), int(40 + 30 * t))
            if x < 4 or y < 4 or x >= width - 4 or y >= height - 4:
                colour = (120, 40, 20)
            elif hit(x - tx, y - ty):
                colour = (255, 255, 255)
            elif dist(x, y, width / 2, height * 0.7) < height * 0.14:
                colour = (255, 230, 120) if dist(x, y, width / 2, height * 0.7) < height * 0.12 \
                    else (150, 60, 20)
            row.append(colour)
        rows.append(row)
    bmp(path, width, height, 24, rows)


def main():
    args = [int(a) for a in sys.argv[1:5]] or [163, 366, 360, 260]
    for icon, shape in ICONS.items():
        png("resources/icons/icon_%d.png" % icon, 32, 32, sampled(shape))
    # The desktop's menu icon in the theme's sizes: the program's own icon.
    for size in APPLICATION_ICON_SIZES:
        png("resources/icons/application/%dx%d.png" % (size, size), size, size,
            sampled(scaled(ICONS[201], size)))
    side_bitmap("demo/side.bmp", args[0], args[1])
    offer_picture("demo/offer.bmp", args[2], args[3])


if __name__ == "__main__":
    main()
