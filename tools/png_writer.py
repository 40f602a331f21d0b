"""Writes a picture the tools draw as an 8-bit PNG, standard library only: the size and the kind
(RGB or RGBA) come from the rows themselves."""
import struct
import zlib

_COLOUR_TYPES = {3: 2, 4: 6}  # channels per pixel -> PNG colour type


def write_png(path, rows):
    """rows: lists of (r, g, b) or (r, g, b, a) tuples, top row first, all of one width."""
    height, width = len(rows), len(rows[0])
    colour_type = _COLOUR_TYPES[len(rows[0][0])]
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))
