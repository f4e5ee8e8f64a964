"""The client area of the program under Wine compared with the picture stretched to its size.

Our stretch shows picture pixel (x * 1920 // w, y * 1200 // h) at client pixel (x, y). Wine's
StretchDIBits rounds that mapping its own way (at 948 x 587 it samples columns at a pixel's
centre and rows at its top edge, both rounded), which moves the point it samples by less than one
client pixel. So each client pixel must show a picture pixel under a point within one client pixel
of where ours maps it: a picture drawn upside down or mirrored fails at nearly every pixel."""


def source_span(client, client_size, picture_size):
    """The picture pixels under the points within one client pixel of client pixel `client`."""
    first = max(client - 1, 0) * picture_size // client_size
    last = min((client + 1) * picture_size // client_size, picture_size - 1)
    return range(first, last + 1)


def loose_stretch_mismatch(image, picture):
    """None when every pixel of image shows a picture pixel within one client pixel of its place
    in the stretch, else how many do not and the first of them."""
    columns = [[3 * sx for sx in source_span(x, image.width, picture.width)] for x in range(image.width)]
    wrong = 0
    first = None
    for y in range(image.height):
        source_rows = [picture.row(sy) for sy in source_span(y, image.height, picture.height)]
        row = image.row(y)
        for x, offsets in enumerate(columns):
            pixel = row[3 * x:3 * x + 3]
            if any(source[o:o + 3] == pixel for source in source_rows for o in offsets):
                continue
            wrong += 1
            if first is None:
                rows = source_span(y, image.height, picture.height)
                first = (f"pixel ({x}, {y}) is {tuple(pixel)}, which no picture pixel in columns "
                         f"{offsets[0] // 3}-{offsets[-1] // 3}, rows {rows[0]}-{rows[-1]} shows")
    return None if first is None else f"{wrong} of {image.width * image.height} pixels differ; first: {first}"
