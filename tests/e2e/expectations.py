"""What the program must show, in numbers and pixels: its identity and sizes at each DPI, the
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
WHEEL_TITLES = {4: WHEEL_UP_TITLE, 5: WHEEL_DOWN_TITLE}  # by the X button of the notch
CLIENT_96 = (948, 587)
PICTURE_SIZE = (1920, 1200)


# The client area at each DPI the tests use, worked out by hand: 948 x 587 times dpi / 96, halves
# rounded away from zero (587 x 1.25 = 733.75 -> 734, 587 x 1.5 = 880.5 -> 881, 948 x 1.125 =
# 1066.5 -> 1067, 587 x 1.125 = 660.375 -> 660).
CLIENT_AT_DPI = {
    96: (948, 587),
    108: (1067, 660),
    120: (1185, 734),
    144: (1422, 881),
    192: (1896, 1174),
}


def client_size_at(dpi):
    return CLIENT_AT_DPI[dpi]


# Client pixels and the picture pixels they must show, at the sizes the tests set, worked out by
# hand: x * 1920 / width and y * 1200 / height rounded down (473 * 1920 / 948 = 957.97 -> 957).
SHOWN_PIXELS = {
    (948, 587): [((0, 0), (0, 0)), ((473, 293), (957, 598)), ((947, 586), (1917, 1197)), ((1, 586), (2, 1197))],
    (500, 300): [((0, 0), (0, 0)), ((249, 149), (956, 596)), ((499, 299), (1916, 1196))],
    (1800, 200): [((0, 0), (0, 0)), ((899, 101), (958, 606)), ((1799, 199), (1918, 1194))],
    (1920, 1200): [((0, 0), (0, 0)), ((777, 555), (777, 555)), ((1919, 1199), (1919, 1199))],
    (1920, 1000): [((0, 0), (0, 0)), ((777, 555), (777, 666)), ((1919, 999), (1919, 1198))],
    (237, 1033): [((0, 0), (0, 0)), ((118, 516), (955, 599)), ((236, 1032), (1911, 1198))],
}


def shown_pixels_mismatch(image, picture=None):
    """None when every hand-picked pixel of image's size shows its picture pixel, else the first
    that does not."""
    picture = picture or decoded_picture()
    for (x, y), (source_x, source_y) in SHOWN_PIXELS[(image.width, image.height)]:
        if image.pixel(x, y) != picture.pixel(source_x, source_y):
            return (f"pixel ({x}, {y}) is {image.pixel(x, y)}, picture pixel ({source_x}, {source_y}) "
                    f"is {picture.pixel(source_x, source_y)}")
    return None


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


def source_columns(width, picture_width=PICTURE_SIZE[0]):
    """The picture column each of width client columns shows: the stretch drops or repeats columns,
    client column x showing picture column x * 1920 // width."""
    return [x * picture_width // width for x in range(width)]


def source_row(y, height, picture_height=PICTURE_SIZE[1]):
    return y * picture_height // height


def stretched_row(picture, width, height, y, columns):
    """Row y of the picture stretched to width x height, columns being source_columns(width) * 3."""
    source = picture.row(source_row(y, height, picture.height))
    return b"".join(source[c:c + 3] for c in columns)


def stretch_mismatch(image, picture=None):
    """None when image is exactly the picture stretched to its size, else a description of the
    first wrong pixel and how many rows are wrong."""
    picture = picture or decoded_picture()
    width, height = image.width, image.height
    columns = [c * 3 for c in source_columns(width, picture.width)]
    rows = {}
    wrong_rows = 0
    first = None
    for y in range(height):
        source_y = source_row(y, height, picture.height)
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
