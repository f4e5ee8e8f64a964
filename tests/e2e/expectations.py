"""What the program must show, in numbers and pixels: its identity and sizes, MulDiv scaling, the
decoded picture and the picture stretched to a client area, and a wait for a screenshot that shows
it."""

import os
import subprocess

from processes import DEADLINE, helper_path, wait_until
from screenshots import Image, read_ppm

PROGRAM_ID = "org.wheelview.WheelView"
TITLE = "Form1"
WHEEL_UP_TITLE = "上滚轮".encode()
WHEEL_DOWN_TITLE = "下滚轮".encode()
CLIENT_96 = (948, 587)
PICTURE_SIZE = (1920, 1200)


def mul_div(value, numerator, denominator):
    """MulDiv as the program scales with it: the exact quotient, halves rounded away from zero."""
    product = value * numerator
    quotient, remainder = divmod(abs(product), denominator)
    if 2 * remainder >= denominator:
        quotient += 1
    return quotient if product >= 0 else -quotient


def client_size_at(dpi):
    return mul_div(CLIENT_96[0], dpi, 96), mul_div(CLIENT_96[1], dpi, 96)


_decoded = None


def decoded_picture():
    """assets/picture.jpg decoded by decode_picture, with the program's decoder settings."""
    global _decoded
    if _decoded is None:
        source = os.environ.get("WHEELVIEW_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
        data = subprocess.run([helper_path("decode_picture"), os.path.join(source, "assets", "picture.jpg")],
                              capture_output=True, timeout=DEADLINE, check=True).stdout
        _decoded = read_ppm(data)
        if (_decoded.width, _decoded.height) != PICTURE_SIZE:
            raise AssertionError(f"the picture is {_decoded.width}x{_decoded.height}")
    return _decoded


def picture_colours():
    picture = decoded_picture()
    rgb = picture.rgb
    return {rgb[i:i + 3] for i in range(0, len(rgb), 3)}


def stretched_row(picture, width, height, y, columns):
    """Row y of the picture stretched to width x height: client pixel (x, y) shows picture pixel
    (x * 1920 // width, y * 1200 // height)."""
    source = picture.row(y * picture.height // height)
    return b"".join(source[c:c + 3] for c in columns)


def stretch_mismatch(image, picture=None):
    """None when image is exactly the picture stretched to its size, else a description of the
    first wrong pixel and how many rows are wrong."""
    picture = picture or decoded_picture()
    width, height = image.width, image.height
    columns = [x * picture.width // width * 3 for x in range(width)]
    rows = {}
    wrong_rows = 0
    first = None
    for y in range(height):
        source_y = y * picture.height // height
        expected = rows.get(source_y)
        if expected is None:
            expected = rows[source_y] = stretched_row(picture, width, height, y, columns)
        actual = image.row(y)
        if actual != expected:
            wrong_rows += 1
            if first is None:
                x = next(i for i in range(width) if actual[i * 3:i * 3 + 3] != expected[i * 3:i * 3 + 3])
                first = (f"pixel ({x}, {y}) is {tuple(actual[x * 3:x * 3 + 3])}, picture pixel "
                         f"({x * picture.width // width}, {source_y}) is {tuple(expected[x * 3:x * 3 + 3])}")
    return None if first is None else f"{wrong_rows} of {height} rows differ; first: {first}"


def is_red(rgb):
    r, g, b = rgb
    return r > 150 and r > g + 100 and r > b + 80


def is_blue(rgb):
    r, g, b = rgb
    return b > 120 and b > r + 60 and b > g + 30



def reduced_picture(channel_bits):
    """The decoded picture with each channel cut to (red, green, blue) bits, in the top bits of
    its byte, as a TrueColor screen of those widths shows it (and parse_xwd reads it back)."""
    picture = decoded_picture()
    if all(bits >= 8 for bits in channel_bits):
        return picture
    rgb = bytearray(picture.rgb)
    for channel, bits in enumerate(channel_bits):
        keep = (0xFF << (8 - min(bits, 8))) & 0xFF
        table = bytes(v & keep for v in range(256))
        rgb[channel::3] = bytes(picture.rgb[channel::3]).translate(table)
    return Image(picture.width, picture.height, bytes(rgb))




def wait_for_picture(take, what="the picture", mismatch=stretch_mismatch, deadline=DEADLINE):
    """Polls take() (a screenshot, or None while there is none) until mismatch(screenshot) is None,
    and returns that screenshot. At the deadline it fails with what the last screenshot got wrong.
    mismatch defaults to the exact stretched picture at the screenshot's size."""
    last = []

    def shows_it():
        image = take()
        last[:] = [image]
        return image is not None and mismatch(image) is None

    try:
        wait_until(shows_it, what, deadline)
    except AssertionError as timeout:
        wrong = mismatch(last[0]) if last and last[0] is not None else "no screenshot"
        raise AssertionError(f"{timeout}\nthe last screenshot: {wrong}") from None
    return last[0]
