#!/usr/bin/env python3
"""Draws the program's pictures into a folder:

    side_picture.bmp   191 x 290, 8 bits per pixel: the welcome and finish pages
    header_left.bmp    191 x 53,  8 bits per pixel: left part of the page header
    header_right.bmp   392 x 53,  8 bits per pixel: right part, under the titles
    app.ico            32 x 32 and 16 x 16 at 4, 8 and 32 bits per pixel; 20, 24,
                       40, 48 and 64 square at 32 bits, for the title bar and the
                       task switcher at 125 to 200 percent scale; 256 square as
                       PNG, for the largest views of the file

The three pictures are drawn again for screens at 125, 150 and 200 percent
scale (side_picture_125.bmp, ...), each as large as the scale makes it and
drawn afresh at that size, so that none is ever a stretched copy.

Usage: draw_images.py OUTPUT_FOLDER

Every shape is a signed distance field sampled at pixel centres, so edges come
out smooth without supersampling; the 8-bit pictures get a palette of their own
by median cut, with pure white kept exact so that they meet the white pages
without a seam.
"""

import math
import os
import struct
import sys
import zlib

NAVY = (12, 38, 82)
BLUE = (26, 82, 158)
TEAL = (22, 146, 158)
ORANGE = (240, 132, 36)
WHITE = (255, 255, 255)
SQRT3 = math.sqrt(3.0)
# The screen scales, in percent, that the pictures are drawn for.
SCALES = (100, 125, 150, 200)
# The icon's sizes: those at every colour depth, then those only the systems
# that scale their screens ask for, which all show 32-bit images, then the one
# stored as PNG.
ICON_SIZES_EVERY_DEPTH = (32, 16)
ICON_SIZES_SCALED = (20, 24, 40, 48, 64)
ICON_SIZE_PNG = 256


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


def mix(a, b, t):
    t = clamp(t)
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def ramp(stops, t):
    """A colour on a ramp of (position, colour) stops."""
    t = clamp(t)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


# Signed distances: negative inside, positive outside, in pixels.

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else clamp(((px - ax) * dx + (py - ay) * dy) / length)
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stroke(ax, ay, bx, by, width):
    half = width / 2.0
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by) - half


def ring(cx, cy, radius, width):
    half = width / 2.0
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - half


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def hexagon_points(cx, cy, radius):
    """A hexagon standing on a corner (pointy top)."""
    return [(cx + radius * math.cos(math.radians(-90 + 60 * k)),
             cy + radius * math.sin(math.radians(-90 + 60 * k))) for k in range(6)]


def convex_polygon(points, rounding=0.0):
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(x, y):
        inside = -1e9
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            # Points run clockwise on screen, so (ey, -ex) points outwards.
            inside = max(inside, ((x - ax) * ey - (y - ay) * ex) / length)
        if inside <= 0:
            return inside - rounding
        return min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges) - rounding

    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def honeycomb(radius, width):
    """The outlines of a field of pointy-top hexagons."""
    apothem = radius * SQRT3 / 2.0
    row_height = 1.5 * radius

    def distance(x, y):
        row = round(y / row_height)
        best = 1e9
        for r in (row - 1, row, row + 1):
            shift = apothem if r % 2 else 0.0
            column = round((x - shift) / (2 * apothem))
            for c in (column - 1, column, column + 1):
                dx = abs(x - (c * 2 * apothem + shift))
                dy = abs(y - r * row_height)
                best = min(best, max(dx, dx / 2.0 + dy * SQRT3 / 2.0))
        return abs(apothem - best) - width / 2.0

    return distance


def wordmark(text, left, baseline, height, width):
    """Block capitals of H, O, X and A as strokes; returns (shape, right edge)."""
    strokes = []
    x = left
    top = baseline - height
    for letter in text:
        if letter == "H":
            w = 0.74 * height
            strokes += [stroke(x, top, x, baseline, width),
                        stroke(x + w, top, x + w, baseline, width),
                        stroke(x, top + height / 2, x + w, top + height / 2, width)]
        elif letter == "O":
            w = height
            strokes.append(ring(x + w / 2, top + height / 2, height / 2, width))
        elif letter == "X":
            w = 0.8 * height
            strokes += [stroke(x, top, x + w, baseline, width),
                        stroke(x + w, top, x, baseline, width)]
        elif letter == "A":
            w = 0.86 * height
            strokes += [stroke(x, baseline, x + w / 2, top, width),
                        stroke(x + w / 2, top, x + w, baseline, width),
                        stroke(x + w * 0.22, top + height * 0.66, x + w * 0.78, top + height * 0.66, width)]
        else:
            raise ValueError(letter)
        x += w + 0.3 * height
    return union(*strokes), x - 0.3 * height


def h_mark(cx, cy, size, width):
    """The H inside the emblem."""
    half = size / 2.0
    inner = size * 0.36
    return union(stroke(cx - inner, cy - half, cx - inner, cy + half, width),
                 stroke(cx + inner, cy - half, cx + inner, cy + half, width),
                 stroke(cx - inner, cy, cx + inner, cy, width))


class Canvas:
    """Straight-alpha RGB floats, painted source-over.

    Shapes, colours and boxes are given at 100 percent scale; a canvas at
    another scale has that many times the pixels and samples them at its own
    pixel centres. Edges stay one pixel soft at any scale; wider softness (a
    shadow's) grows with the picture."""

    def __init__(self, width, height, colour=WHITE, alpha=1.0, scale=1.0):
        self.scale = scale
        # Halves round up, as the system's MulDiv does.
        self.width, self.height = int(width * scale + 0.5), int(height * scale + 0.5)
        self.rgb = [list(colour) for _ in range(self.width * self.height)]
        self.alpha = [alpha] * (self.width * self.height)

    def blend(self, x, y, colour, amount):
        if amount <= 0:
            return
        i = y * self.width + x
        pixel, under = self.rgb[i], self.alpha[i]
        total = amount + under * (1 - amount)
        for k in range(3):
            pixel[k] = (colour[k] * amount + pixel[k] * under * (1 - amount)) / total
        self.alpha[i] = total

    def fill(self, colour_at):
        s = self.scale
        for y in range(self.height):
            for x in range(self.width):
                self.rgb[y * self.width + x] = list(colour_at((x + 0.5) / s, (y + 0.5) / s))

    def paint(self, shape, colour, opacity=1.0, softness=1.0, box=None):
        """Paints a shape; colour is a colour or a function of (x, y)."""
        s = self.scale
        x0, y0, x1, y1 = (v * s for v in box) if box else (0, 0, self.width, self.height)
        colour_at = colour if callable(colour) else (lambda x, y: colour)
        # In this canvas's pixels.
        edge = softness * s if softness > 1.0 else softness
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                cx, cy = (x + 0.5) / s, (y + 0.5) / s
                coverage = clamp(0.5 - shape(cx, cy) * s / edge)
                if coverage > 0:
                    o = opacity(cx, cy) if callable(opacity) else opacity
                    self.blend(x, y, colour_at(cx, cy), coverage * o)

    def pixels(self):
        return [tuple(int(round(clamp(c, 0, 255))) for c in p) for p in self.rgb]


def emblem(canvas, cx, cy, radius, shadow=True):
    """The maker's mark: a white rounded hexagon with a navy H."""
    box = (cx - radius * 1.4, cy - radius * 1.4, cx + radius * 1.4, cy + radius * 1.5)
    rounding = radius * 0.12
    if shadow:
        canvas.paint(convex_polygon(hexagon_points(cx, cy + radius * 0.08, radius - rounding), rounding),
                     NAVY, opacity=0.35, softness=radius * 0.25, box=box)
    canvas.paint(convex_polygon(hexagon_points(cx, cy, radius - rounding), rounding), WHITE, box=box)
    inner_gradient = lambda x, y: ramp([(0, NAVY), (1, BLUE)], (y - cy + radius) / (2 * radius))
    canvas.paint(h_mark(cx, cy, radius * 0.95, radius * 0.26), inner_gradient, box=box)
    # A small orange corner: the part of the mark that stands for taking things away.
    canvas.paint(disc(cx + radius * 0.62, cy + radius * 0.52, radius * 0.16), ORANGE, box=box)


def side_picture(scale=1.0):
    """191 x 290: a navy-to-teal panel with the mark and the name. It fades into
    the page's white at the bottom, so a page taller than the picture (larger
    dialog fonts) still looks finished."""
    width, height = 191, 290
    canvas = Canvas(width, height, scale=scale)
    background = lambda x, y: ramp([(0, NAVY), (0.55, BLUE), (1, TEAL)], (y + 0.35 * x) / (height + 0.35 * width))
    canvas.fill(background)
    canvas.paint(honeycomb(17, 1.2), WHITE, opacity=lambda x, y: 0.05 + 0.10 * clamp(y / height))
    cx = width / 2.0
    emblem(canvas, cx, 92, 36)
    _, name_width = wordmark("HOXA", 0, 0, 18, 3.2)
    name, _ = wordmark("HOXA", cx - name_width / 2, 166, 18, 3.2)
    canvas.paint(name, WHITE, box=(0, 140, width, 172))
    canvas.paint(stroke(cx - 22, 184, cx + 22, 184, 2.5), ORANGE, box=(0, 178, width, 190))
    fade = 70
    canvas.paint(lambda x, y: -1.0, WHITE, opacity=lambda x, y: clamp((y - (height - fade)) / fade) ** 1.6,
                 box=(0, height - fade, width, height))
    return canvas


def header_left(scale=1.0):
    """191 x 53: the panel with the mark and the name."""
    width, height = 191, 53
    canvas = Canvas(width, height, scale=scale)
    canvas.fill(lambda x, y: ramp([(0, NAVY), (1, BLUE)], (x + 0.6 * y) / (width + 0.6 * height)))
    canvas.paint(honeycomb(11, 1.0), WHITE, opacity=0.08)
    emblem(canvas, 28, 26, 17)
    name, _ = wordmark("HOXA", 54, 33, 13, 2.6)
    canvas.paint(name, WHITE, box=(50, 15, width, 38))
    rule(canvas, 0)
    return canvas


def header_right(scale=1.0):
    """392 x 53: white under the titles, a faint honeycomb towards the right end."""
    width, height = 392, 53
    canvas = Canvas(width, height, scale=scale)
    canvas.paint(honeycomb(11, 1.0), TEAL, box=(200, 0, width, height - 2),
                 opacity=lambda x, y: 0.22 * clamp((x - 200) / 192) ** 1.5)
    rule(canvas, 191)
    return canvas


def rule(canvas, offset):
    """The header's bottom line, one gradient over both parts (583 pixels
    together); offset is where the canvas starts in it."""
    s = canvas.scale
    colour = lambda x, y: ramp([(0, TEAL), (1, BLUE)], (x + offset) / 583.0)
    for y in range(canvas.height - int(2 * s + 0.5), canvas.height):
        for x in range(canvas.width):
            canvas.rgb[y * canvas.width + x] = list(colour(x / s, y / s))


def icon_canvas(size):
    """The application icon at one size: the mark on a gradient hexagon."""
    canvas = Canvas(size, size, alpha=0.0)
    s = size / 32.0
    centre = size / 2.0
    radius = 15.6 * s
    rounding = 2.4 * s
    gradient = lambda x, y: ramp([(0, NAVY), (0.6, BLUE), (1, TEAL)], (x + y) / (2 * size))
    canvas.paint(convex_polygon(hexagon_points(centre, centre, radius - rounding), rounding), gradient)
    canvas.paint(h_mark(centre - 0.5 * s, centre, 15 * s, max(1.6, 3.6 * s)), WHITE)
    # The removal badge; too small at 16 pixels for its cross to read, so there
    # it is a plain dot.
    badge = (24.0 * s, 24.5 * s, 6.4 * s if size >= 32 else 3.6 * size / 16.0)
    canvas.paint(disc(badge[0], badge[1], badge[2] + max(1.0, 1.3 * s)), WHITE)
    canvas.paint(disc(*badge), ORANGE)
    if size >= 32:
        arm = badge[2] * 0.45
        canvas.paint(union(stroke(badge[0] - arm, badge[1] - arm, badge[0] + arm, badge[1] + arm, 1.7 * s),
                           stroke(badge[0] + arm, badge[1] - arm, badge[0] - arm, badge[1] + arm, 1.7 * s)),
                     WHITE)
    return canvas


# Palettes and files.

def median_cut(counts, size):
    """Up to `size` colours that stand for the counted colours."""
    boxes = [list(counts.items())]
    while len(boxes) < size:
        best, best_range, best_channel = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for channel in range(3):
                values = [c[channel] for c, _ in box]
                spread = (max(values) - min(values)) * math.log(2 + sum(n for _, n in box))
                if spread > best_range:
                    best, best_range, best_channel = i, spread, channel
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda item: item[0][best_channel])
        total = sum(n for _, n in box)
        running, cut = 0, 1
        for cut, (_, n) in enumerate(box, 1):
            running += n
            if running * 2 >= total:
                break
        cut = min(max(cut, 1), len(box) - 1)
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(c[k] * n for c, n in box) / total)) for k in range(3)))
    return palette


def make_palette(pixels, size, fixed=()):
    """`size` colours: the fixed ones first, then those median cut finds."""
    counts = {}
    for p in pixels:
        if p not in fixed:
            counts[p] = counts.get(p, 0) + 1
    palette = list(fixed)
    if counts and size > len(palette):
        palette += median_cut(counts, size - len(palette))
    return palette + [(0, 0, 0)] * (size - len(palette))


def map_to_palette(pixels, palette):
    """Each pixel's nearest palette entry, by a weighted distance that follows the eye."""
    cache = {}

    def nearest(p):
        if p not in cache:
            cache[p] = min(range(len(palette)),
                           key=lambda i: (palette[i][0] - p[0]) ** 2 * 3 + (palette[i][1] - p[1]) ** 2 * 4
                           + (palette[i][2] - p[2]) ** 2 * 2)
        return cache[p]

    return [nearest(p) for p in pixels]


def dib(width, height, bits, palette, rows, mask_rows=None):
    """A BITMAPINFOHEADER, its palette and the bottom-up rows (and an icon's mask)."""
    stride = (width * bits + 31) // 32 * 4
    body = bytearray()
    for row in reversed(rows):
        body += bytes(row) + bytes(stride - len(row))
    image_height = height
    if mask_rows is not None:
        mask_stride = (width + 31) // 32 * 4
        for row in reversed(mask_rows):
            body += bytes(row) + bytes(mask_stride - len(row))
        image_height = 2 * height
    header = struct.pack("<IiiHHIIiiII", 40, width, image_height, 1, bits, 0, len(body), 2835, 2835,
                         len(palette), 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colours + bytes(body)


def pack_indices(indices, width, bits):
    rows = []
    for y in range(len(indices) // width):
        line = indices[y * width:(y + 1) * width]
        if bits == 8:
            rows.append(bytes(line))
        else:
            rows.append(bytes((line[i] << 4) | (line[i + 1] if i + 1 < width else 0)
                              for i in range(0, width, 2)))
    return rows


def write_bmp(path, canvas):
    pixels = canvas.pixels()
    palette = make_palette(pixels, 256, fixed=(WHITE,))
    indices = map_to_palette(pixels, palette)
    info = dib(canvas.width, canvas.height, 8, palette, pack_indices(indices, canvas.width, 8))
    offset = 14 + 40 + 4 * len(palette)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, offset) + info)


def icon_image(canvas, bits):
    size = canvas.width
    opaque = [a >= 0.5 for a in canvas.alpha]
    mask_rows = []
    for y in range(size):
        row = bytearray((size + 7) // 8)
        for x in range(size):
            if not opaque[y * size + x] and (bits != 32 or canvas.alpha[y * size + x] <= 0.0):
                row[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(row))
    if bits == 32:
        rows = []
        for y in range(size):
            row = bytearray()
            for x in range(size):
                r, g, b = (int(round(clamp(c, 0, 255))) for c in canvas.rgb[y * size + x])
                row += bytes((b, g, r, int(round(255 * clamp(canvas.alpha[y * size + x])))))
            rows.append(bytes(row))
        return dib(size, size, 32, [], rows, mask_rows)
    # Index 0 is black under the mask; the visible pixels share the rest.
    pixels = canvas.pixels()
    palette = [(0, 0, 0)] + make_palette([p for p, keep in zip(pixels, opaque) if keep], (1 << bits) - 1)
    indices = [i if keep else 0 for i, keep in zip(map_to_palette(pixels, palette), opaque)]
    return dib(size, size, bits, palette, pack_indices(indices, size, bits), mask_rows)


def png_image(canvas):
    """The canvas as a PNG file: 8-bit RGBA, rows unfiltered."""
    size = canvas.width
    raw = bytearray()
    for y in range(canvas.height):
        raw.append(0)
        for x in range(size):
            i = y * size + x
            r, g, b = (int(round(clamp(c, 0, 255))) for c in canvas.rgb[i])
            raw += bytes((r, g, b, int(round(255 * clamp(canvas.alpha[i])))))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_ico(path, every_depth, scaled, png):
    images = []
    for bits in (4, 8, 32):
        for canvas in every_depth:
            images.append((canvas.width, bits, icon_image(canvas, bits)))
    for canvas in scaled:
        images.append((canvas.width, 32, icon_image(canvas, 32)))
    images.append((png.width, 32, png_image(png)))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    data = b""
    for size, bits, image in images:
        # 256 is written as 0.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bits == 4 else 0, 0, 1, bits,
                                 len(image), offset + len(data))
        data += image
    with open(path, "wb") as f:
        f.write(directory + data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for percent in SCALES:
        suffix = "" if percent == 100 else "_%d" % percent
        for name, draw in (("side_picture", side_picture), ("header_left", header_left),
                           ("header_right", header_right)):
            write_bmp(os.path.join(folder, name + suffix + ".bmp"), draw(percent / 100.0))
    write_ico(os.path.join(folder, "app.ico"), [icon_canvas(size) for size in ICON_SIZES_EVERY_DEPTH],
              [icon_canvas(size) for size in ICON_SIZES_SCALED], icon_canvas(ICON_SIZE_PNG))


if __name__ == "__main__":
    main()
