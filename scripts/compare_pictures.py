#!/usr/bin/env python3
"""Compares two PNG pictures of the game (8-bit RGB or RGBA, as the game saves them) pixel by
pixel: the largest channel difference, how many pixels differ by more than the tolerance, and
where. Exit status 1 when they differ by more than the tolerance, 2 when they cannot be compared.

usage: compare_pictures.py BEFORE.png AFTER.png [--tolerance N] [--diff OUT.png]
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read(64 * 1024 * 1024)
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures without interlace")
            if width * height > 16 * 1024 * 1024:
                raise ValueError(f"{path}: too large ({width} x {height})")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: picture data of the wrong size")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
    return width, height, bytes(rgb)


def write_png(path, width, height, rgb):
    raw = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(args):
    tolerance, diff_path, paths = 2, None, []
    i = 0
    while i < len(args):
        if args[i] == "--tolerance" and i + 1 < len(args):
            tolerance, i = int(args[i + 1]), i + 2
        elif args[i] == "--diff" and i + 1 < len(args):
            diff_path, i = args[i + 1], i + 2
        else:
            paths.append(args[i])
            i += 1
    if len(paths) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        w1, h1, a = read_png(paths[0])
        w2, h2, b = read_png(paths[1])
    except (OSError, ValueError, zlib.error) as e:
        print(f"compare_pictures: {e}", file=sys.stderr)
        return 2
    if (w1, h1) != (w2, h2):
        print(f"different sizes: {w1} x {h1} and {w2} x {h2}")
        return 1
    worst, over, box = 0, 0, None
    marks = bytearray(a) if diff_path else None
    for p in range(w1 * h1):
        d = max(abs(a[3 * p + c] - b[3 * p + c]) for c in range(3))
        worst = max(worst, d)
        if d > tolerance:
            over += 1
            x, y = p % w1, p // w1
            box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
            if marks is not None:
                marks[3 * p:3 * p + 3] = b"\xff\x00\xff"
    print(f"largest difference {worst}; {over} of {w1 * h1} pixels differ by more than {tolerance}"
          + (f", within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}" if box else ""))
    if diff_path:
        write_png(diff_path, w1, h1, bytes(marks))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
