"""draw_dither_sample.py FILE: draws the picture of the graphics preview, three lit balls above two ramps."""
import colorsys
import math
import struct
import sys

WIDTH, HEIGHT = 300, 280
HORIZON, HUE_RAMP_TOP, GRAY_RAMP_TOP = 135, 228, 254
LIGHT = (-0.48, -0.60, 0.64)
# Center, radius and color, from the farthest to the nearest.
BALLS = [(232, 122, 44, (0.15, 0.35, 1.0)), (104, 118, 72, (1.0, 0.15, 0.1)), (196, 176, 34, (1.0, 0.85, 0.1))]


def mix(first, second, share):
    share = min(max(share, 0), 1)
    return [a + (b - a) * share for a, b in zip(first, second)]


def backdrop(x, y):
    if y < HORIZON:
        return mix((0.45, 0.7, 0.95), (1, 1, 1), y / HORIZON)
    color = mix((0.62, 0.72, 0.6), (0.95, 0.97, 0.92), (y - HORIZON) / (HUE_RAMP_TOP - HORIZON))
    for center_x, center_y, radius, _ in BALLS:
        distance = math.hypot((x - center_x - 0.35 * radius) / radius, (y - center_y - 0.92 * radius) / radius * 4)
        color = mix(color, (0.1, 0.1, 0.1), min(0.85, 1.8 * (1.15 - distance)))
    return color


def shade(color, dx, dy):
    dz = math.sqrt(max(0, 1 - dx * dx - dy * dy))
    lit = max(0, dx * LIGHT[0] + dy * LIGHT[1] + dz * LIGHT[2])
    return mix([level * (0.2 + 0.8 * lit) for level in color], (1, 1, 1), lit ** 14)


def pixel(x, y):
    if y >= GRAY_RAMP_TOP:
        return [x / (WIDTH - 1)] * 3
    if y >= HUE_RAMP_TOP:
        return colorsys.hsv_to_rgb(x / WIDTH, 1, 1)
    color = backdrop(x, y)
    for center_x, center_y, radius, paint in BALLS:
        coverage = radius + 0.5 - math.hypot(x - center_x, y - center_y)
        if coverage > 0:
            color = mix(color, shade(paint, (x - center_x) / radius, (y - center_y) / radius), coverage)
    return color


assert WIDTH % 4 == 0, "rows are written without padding"
pixels = bytes(round(255 * level) for y in reversed(range(HEIGHT)) for x in range(WIDTH)
               for level in reversed(pixel(x, y)))
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 0, 0, 0, 0)
offset = 14 + len(info)
with open(sys.argv[1], "wb") as file:
    file.write(struct.pack("<2sIII", b"BM", offset + len(pixels), 0, offset) + info + pixels)
