"""What the program must show, in numbers and pixels: its identity and sizes at each DPI, the
decoded picture and the picture stretched to a client area, and waits for a screenshot that shows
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


# Which picture column and row the picture stretched to each client size the tests give the
# window shows in some of the client's columns and rows, worked out by hand from the
# nearest-neighbour rule: client column x of a width-pixel area shows picture column
# x * 1920 / width rounded down, row y of height shows row y * 1200 / height rounded down
# (473 * 1920 / 948 = 957.97 -> 957, 3796 pixels wide: 1895 * 1920 / 3796 = 958.48 -> 958). Each
# size lists (client, picture) pairs for its ends and middle; either side of the red cross's edges
# (picture columns 958..961, rows 598..601), where the colour changes so that one off shows; a
# client index that falls exactly on a picture index (237 * 1920 / 948 = 480); and one that falls
# just short of the next (355 * 1920 / 948 = 718.99). The sizes are every one the tests give the
# window: the first show's, test_picture's, test_displays', the banded repaint's and the arm64
# stage's, those after the DPI changes and under the refusing and the maximising window managers,
# and the client areas sway gives at scale 1 and 2.
STRETCH_SAMPLES = {
    (948, 587): ([(0, 0), (355, 718), (473, 957), (474, 960), (475, 962), (947, 1917)],
                 [(0, 0), (158, 322), (292, 596), (293, 598), (294, 601), (295, 603), (586, 1197)]),
    (500, 300): ([(0, 0), (169, 648), (249, 956), (250, 960), (251, 963), (499, 1916)],
                 [(0, 0), (100, 400), (149, 596), (150, 600), (151, 604), (299, 1196)]),
    (1800, 200): ([(0, 0), (599, 638), (898, 957), (899, 958), (900, 960), (901, 961), (902, 962), (1799, 1918)],
                 [(0, 0), (66, 396), (99, 594), (100, 600), (101, 606), (199, 1194)]),
    (1920, 1000): ([(0, 0), (640, 640), (957, 957), (958, 958), (960, 960), (961, 961), (962, 962), (1919, 1919)],
                 [(0, 0), (334, 400), (498, 597), (499, 598), (500, 600), (501, 601), (502, 602), (999, 1198)]),
    (237, 1033): ([(0, 0), (69, 558), (118, 955), (119, 964), (158, 1280), (236, 1911)],
                 [(0, 0), (514, 597), (515, 598), (516, 599), (518, 601), (519, 602), (600, 696), (1032, 1198)]),
    (1900, 1000): ([(0, 0), (190, 192), (569, 574), (948, 957), (949, 958), (950, 960), (951, 961), (952, 962), (1899, 1918)],
                 [(0, 0), (334, 400), (498, 597), (499, 598), (500, 600), (501, 601), (502, 602), (999, 1198)]),
    (1920, 1200): ([(0, 0), (640, 640), (957, 957), (958, 958), (960, 960), (961, 961), (962, 962), (1919, 1919)],
                 [(0, 0), (400, 400), (597, 597), (598, 598), (600, 600), (601, 601), (602, 602), (1199, 1199)]),
    (1185, 734): ([(0, 0), (424, 686), (591, 957), (592, 959), (593, 960), (594, 962), (632, 1024), (1184, 1918)],
                 [(0, 0), (63, 102), (365, 596), (366, 598), (367, 600), (368, 601), (369, 603), (733, 1198)]),
    (1422, 881): ([(0, 0), (454, 612), (709, 957), (710, 958), (711, 960), (712, 961), (713, 962), (1421, 1918)],
                 [(0, 0), (439, 597), (440, 599), (441, 600), (442, 602), (823, 1120), (880, 1198)]),
    (1790, 1021): ([(0, 0), (592, 634), (893, 957), (894, 958), (895, 960), (896, 961), (897, 962), (1789, 1918)],
                 [(0, 0), (154, 180), (508, 597), (509, 598), (510, 599), (512, 601), (513, 602), (1020, 1198)]),
    (1700, 1000): ([(0, 0), (564, 636), (848, 957), (849, 958), (850, 960), (851, 961), (852, 962), (1699, 1918)],
                 [(0, 0), (334, 400), (498, 597), (499, 598), (500, 600), (501, 601), (502, 602), (999, 1198)]),
    (888, 550): ([(0, 0), (302, 652), (443, 957), (444, 960), (445, 962), (887, 1917)],
                 [(0, 0), (181, 394), (274, 597), (275, 600), (276, 602), (549, 1197)]),
    (799, 495): ([(0, 0), (398, 956), (399, 958), (400, 961), (401, 963), (732, 1758), (798, 1917)],
                 [(0, 0), (172, 416), (246, 596), (247, 598), (248, 601), (249, 603), (264, 640), (494, 1197)]),
    (975, 600): ([(0, 0), (293, 576), (486, 957), (487, 959), (488, 960), (489, 962), (520, 1024), (974, 1918)],
                 [(0, 0), (200, 400), (298, 596), (299, 598), (300, 600), (301, 602), (599, 1198)]),
    (1896, 1174): ([(0, 0), (631, 638), (946, 957), (947, 958), (948, 960), (949, 961), (950, 962), (1895, 1918)],
                 [(0, 0), (316, 322), (585, 597), (586, 598), (587, 600), (588, 601), (589, 602), (1173, 1198)]),
    (1296, 673): ([(0, 0), (434, 642), (646, 957), (647, 958), (648, 960), (649, 961), (650, 962), (1295, 1918)],
                 [(0, 0), (189, 336), (335, 597), (336, 599), (337, 600), (338, 602), (672, 1198)]),
    (296, 873): ([(0, 0), (113, 732), (147, 953), (148, 960), (149, 966), (295, 1913)],
                 [(0, 0), (299, 410), (435, 597), (436, 599), (437, 600), (438, 602), (582, 800), (872, 1198)]),
    (596, 373): ([(0, 0), (158, 508), (297, 956), (298, 960), (299, 963), (595, 1916)],
                 [(0, 0), (185, 595), (186, 598), (187, 601), (188, 604), (198, 636), (372, 1196)]),
    (3796, 2073): ([(0, 0), (1639, 828), (1894, 957), (1895, 958), (1898, 960), (1901, 961), (1902, 962), (3795, 1919)],
                 [(0, 0), (710, 410), (1033, 597), (1034, 598), (1036, 599), (1039, 601), (1040, 602), (1382, 800), (2072, 1199)]),
    (3832, 2106): ([(0, 0), (1435, 718), (1912, 957), (1913, 958), (1916, 960), (1919, 961), (1920, 962), (3831, 1919)],
                 [(0, 0), (616, 350), (1049, 597), (1050, 598), (1053, 600), (1056, 601), (1057, 602), (2105, 1199)]),
    (3836, 2133): ([(0, 0), (957, 478), (1914, 957), (1915, 958), (1918, 960), (1921, 961), (1922, 962), (3835, 1919)],
                 [(0, 0), (695, 390), (1062, 597), (1063, 598), (1066, 599), (1070, 601), (1071, 602), (1422, 800), (2132, 1199)]),
}


def stretch_samples(width, height):
    """((x, y), (picture x, picture y)) for every sampled column and row of a width x height
    stretch; AssertionError for a size the table does not have."""
    if (width, height) not in STRETCH_SAMPLES:
        raise AssertionError(f"no hand-worked columns and rows for a {width}x{height} client area")
    columns, rows = STRETCH_SAMPLES[(width, height)]
    return [((x, y), (source_x, source_y)) for y, source_y in rows for x, source_x in columns]


def stretch_mismatch(image, picture=None):
    """None when, at every sampled column and row of its size, image shows the picture pixel the
    table gives for it (picture: the decoded picture, or that picture as a display shows it), else
    the first pixel that does not."""
    picture = picture or decoded_picture()
    if (image.width, image.height) not in STRETCH_SAMPLES:
        return f"no hand-worked columns and rows for a {image.width}x{image.height} client area"
    for (x, y), (source_x, source_y) in stretch_samples(image.width, image.height):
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


def wait_for_stretch(take, what, first=None, picture=None, deadline=DEADLINE):
    """Polls take() until the screenshot it returns (None while there is none) has the size of the
    client area it was taken of, which take() sets as the screenshot's `client` (width, height),
    and shows the picture stretched to that size; returns that screenshot. first(screenshot): a
    mismatch of the caller's, looked at before the others."""
    def mismatch(image):
        wrong = first(image) if first else None
        if wrong is None and (image.width, image.height) != tuple(image.client):
            wrong = f"a {image.width}x{image.height} screenshot of a {image.client[0]}x{image.client[1]} client area"
        return wrong or stretch_mismatch(image, picture)

    return wait_for_picture(take, what, mismatch, deadline)
