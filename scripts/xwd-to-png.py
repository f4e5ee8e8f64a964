"""Writes an XWD screenshot (such as the screen file Xvfb keeps with -fbdir) as a PNG file.

    xwd-to-png.py SCREEN.xwd OUT.png"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import screenshots  # noqa: E402

with open(sys.argv[1], "rb") as source:
    image = screenshots.parse_xwd(source.read())
with open(sys.argv[2], "wb") as target:
    target.write(screenshots.png(image))
