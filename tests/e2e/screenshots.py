"""Screenshots as the tests read them: xwd's output (any TrueColor masks, or an indexed window
and its colormap) and binary PPM, both as packed 8-bit RGB rows; and written as PNG for a person
(scripts/xwd-to-png.py)."""

import re
import struct
import zlib


class Image:
    """A screenshot as packed 8-bit RGB rows."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb
        self.palette = None  # an indexed window's colours (parse_xwd)

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def row(self, y):
        start = y * self.width * 3
        return self.rgb[start:start + self.width * 3]


class Palette:
    """The colours an indexed window's colormap held when xwd read it: pixel -> (r, g, b)."""

    def __init__(self, colours):
        self.colours = colours


def _channel_shift_bits(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, bin(mask).count("1")


def _to_8_bits(field, bits):
    """A channel field as 8 bits: its top 8 bits, or a narrower field in the top bits."""
    return field >> (bits - 8) if bits >= 8 else field << (8 - bits)


def parse_xwd(data):
    """Decodes xwd's output into an Image of 8-bit RGB. TrueColor channels keep their top 8 bits
    (a 5- or 6-bit field lands in the top bits, the rest 0); an indexed window's pixels are looked
    up in the colormap that xwd saved with them, whose colours are also given as image.palette."""
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _map_entries, ncolors) = fields[:20]
    start = header_size + ncolors * 12
    pixels = data[start:start + bytes_per_line * height]
    if len(pixels) < bytes_per_line * height:
        raise ValueError("truncated xwd image")
    if bits_per_pixel not in (8, 16, 32):
        raise ValueError(f"xwd image with {bits_per_pixel} bits per pixel")
    step = bits_per_pixel // 8
    if visual_class in (4, 5):  # TrueColor, DirectColor
        image = _true_color_pixels(pixels, width, height, bytes_per_line, step, byte_order,
                                   (red_mask, green_mask, blue_mask))
        return image
    colours = {}
    for i in range(ncolors):
        pixel, red, green, blue = struct.unpack(">IHHH", data[header_size + i * 12:header_size + i * 12 + 10])
        colours[pixel] = (red >> 8, green >> 8, blue >> 8)
    if step != 1:
        raise ValueError(f"indexed xwd image with {bits_per_pixel} bits per pixel")
    tables = [bytes(colours.get(p, (0, 0, 0))[c] for p in range(256)) for c in range(3)]
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width]
        out = y * width * 3
        for channel in range(3):
            rgb[out + channel:out + width * 3:3] = row.translate(tables[channel])
    image = Image(width, height, bytes(rgb))
    image.palette = Palette(colours)
    return image


def _true_color_pixels(pixels, width, height, bytes_per_line, step, byte_order, masks):
    rgb = bytearray(width * height * 3)
    channels = [_channel_shift_bits(mask) for mask in masks]
    if step == 4 and all(bits == 8 and shift % 8 == 0 for shift, bits in channels):
        # The usual 0xFF0000/0xFF00/0xFF words: pick each channel's byte straight out of the rows.
        order = [(shift // 8) if byte_order == 0 else 3 - shift // 8 for shift, _bits in channels]
        for y in range(height):
            row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
            out = y * width * 3
            for channel, index in enumerate(order):
                rgb[out + channel:out + width * 3:3] = row[index::4]
        return Image(width, height, bytes(rgb))
    # Any other masks: each channel is the OR of what each byte of the pixel word gives it, so it
    # is built from one byte table per byte place, over the whole image at once.
    packed = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * step] for y in range(height))
    count = width * height
    for channel, (mask, (shift, bits)) in enumerate(zip(masks, channels)):
        value = 0
        for place in range(step):
            significance = 8 * (place if byte_order == 0 else step - 1 - place)
            table = bytes(_to_8_bits(((byte << significance) & mask) >> shift, bits) & 0xFF for byte in range(256))
            value |= int.from_bytes(packed[place::step].translate(table), "big")
        rgb[channel::3] = value.to_bytes(count, "big")
    return Image(width, height, bytes(rgb))


def read_ppm(data):
    """Reads a binary PPM (P6, maxval 255) into an Image."""
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not match:
        raise ValueError("not an 8-bit P6 PPM")
    width, height = int(match.group(1)), int(match.group(2))
    rgb = data[match.end():match.end() + width * height * 3]
    if len(rgb) != width * height * 3:
        raise ValueError("truncated PPM")
    return Image(width, height, rgb)




def png(image):
    """The image as a PNG file's bytes: 8-bit RGB, each row unfiltered."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    stride = image.width * 3
    rows = b"".join(b"\0" + bytes(image.rgb[y * stride:(y + 1) * stride]) for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6)) +
            chunk(b"IEND", b""))
