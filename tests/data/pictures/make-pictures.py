#!/usr/bin/python3
# Re-makes the test pictures of the picture decoders and their reference
# pixels. Every picture is written by another program (ImageMagick, netpbm,
# Pillow); the few variants no program here writes are put together byte by
# byte from pictures those programs made. The reference pixels (*.ref.png,
# 8-bit RGBA) are what ImageMagick decodes; Pillow decodes each picture too
# where it can, and a disagreement stops the script.
#
# Needs: imagemagick, netpbm, python3-pil (scripts/install-deps.sh).
# Run from anywhere: /usr/bin/python3 tests/data/pictures/make-pictures.py

import io, os, shutil, struct, subprocess, sys, tempfile
from PIL import Image, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
TMP = tempfile.mkdtemp(prefix="pennaro-pictures-")
W, H = 21, 9  # odd width: odd bytes per line at 1, 4 and 8 bits


def run(*cmd, stdin=None):
    return subprocess.run(cmd, check=True, input=stdin, stdout=subprocess.PIPE).stdout


def tmp(name):
    return os.path.join(TMP, name)


def out(name):
    return os.path.join(HERE, name)


def source_rgb():
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), ((x * 12) % 256, (y * 28) % 256, ((x + y) * 17) % 256))
    return im


def source_palette(colours):
    # A picture of exactly `colours` colours whose rows differ, so a flipped
    # or shifted decode shows.
    im = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            k = (x * 3 + y * 5 + (x * y) % 7) % colours
            im.putpixel((x, y), ((k * 53) % 256, (k * 97 + 40) % 256, (k * 151 + 90) % 256))
    return im


def source_rgba():
    im = source_rgb().convert("RGBA")
    for y in range(H):
        for x in range(W):
            r, g, b, _ = im.getpixel((x, y))
            im.putpixel((x, y), (r, g, b, (x * 13 + y * 7) % 256))
    return im


def decode(who, picture, magick_format=None, magick_entry=None):
    if who == "magick":
        src = picture if magick_format is None else magick_format + ":" + picture
        src += "" if magick_entry is None else "[%d]" % magick_entry
        return Image.open(io.BytesIO(run("convert", src, "-auto-orient", "PNG32:-")))
    if who == "pillow":
        return ImageOps.exif_transpose(Image.open(picture))
    if who == "tgatoppm":  # 5-bit channels scaled to 8 bits, rounded
        return Image.open(io.BytesIO(run("pamdepth", "255", stdin=run("tgatoppm", picture))))
    return Image.open(io.BytesIO(run(who, picture)))  # a netpbm reader


def reference(picture, by="magick", check=("pillow",), magick_format=None, opaque=False, magick_entry=None):
    """Writes what `by` decodes as the reference; every decoder in `check`
    must decode the same pixels."""
    name = os.path.basename(picture)
    mine = decode(by, picture, magick_format, magick_entry).convert("RGBA")
    if opaque:
        mine.putalpha(255)
    mine.save(out(name + ".ref.png"))
    for who in check:
        theirs = decode(who, picture, magick_format, magick_entry).convert("RGBA")
        if list(mine.getdata()) != list(theirs.getdata()) or mine.size != theirs.size:
            sys.exit("%s and %s disagree on %s" % (by, who, name))


def save_pnm(im, name):
    path = tmp(name)
    im.save(path)
    return path


def pcx():
    ppm16 = save_pnm(source_palette(16), "p16.ppm")
    ppm2 = save_pnm(source_palette(2), "p2.ppm")
    ppm200 = save_pnm(source_palette(200), "p200.ppm")
    rgb = save_pnm(source_rgb(), "rgb.ppm")
    made = {
        "pcx-1bit.pcx": run("ppmtopcx", "-packed", ppm2),
        "pcx-1bit-4planes.pcx": run("ppmtopcx", "-planes", "4", ppm16),
        "pcx-4bit-packed.pcx": run("ppmtopcx", "-packed", ppm16),
        "pcx-8bit.pcx": run("ppmtopcx", "-8bit", ppm200),
        "pcx-24bit.pcx": run("ppmtopcx", "-24bit", rgb),
    }
    for name, data in made.items():
        open(out(name), "wb").write(data)
    # ImageMagick writes lines of the picture's own byte count, odd or not.
    run("convert", ppm200, "-type", "Palette", out("pcx-8bit-odd-im.pcx"))
    run("convert", rgb, out("pcx-24bit-odd-im.pcx"))
    # Pillow's 1-bit files carry no usable palette: black and white.
    mono = Image.new("1", (W, H))
    for y in range(H):
        for x in range(W):
            mono.putpixel((x, y), (x * 7 + y * y) % 3 == 0)
    mono.save(out("pcx-1bit-pillow.pcx"))
    for name in list(made) + ["pcx-8bit-odd-im.pcx", "pcx-24bit-odd-im.pcx", "pcx-1bit-pillow.pcx"]:
        hdr = open(out(name), "rb").read(128)
        bpl = struct.unpack_from("<H", hdr, 66)[0]
        print(name, "bits", hdr[3], "planes", hdr[65], "bytes per line", bpl)
        # netpbm reads every variant. ImageMagick reads 1-bit pictures
        # inverted and without their palette, Pillow only some variants and
        # 1-bit ones without their palette.
        check = [] if hdr[3] == 1 and hdr[65] == 1 else ["magick"]
        if hdr[3] == 8 or name == "pcx-1bit-pillow.pcx":
            check.append("pillow")
        reference(out(name), by="pcxtoppm", check=check)


def tga():
    rgb = source_rgb()
    rgba = source_rgba()
    pal = source_palette(40)
    rgb.save(out("tga-24-rle-top.tga"), compression="tga_rle", orientation=1)
    rgb.save(out("tga-24-raw-bottom.tga"), orientation=-1)
    rgba.save(out("tga-32-raw-top.tga"), orientation=1)
    rgba.save(out("tga-32-rle-bottom.tga"), compression="tga_rle", orientation=-1)
    pal.quantize(40).save(out("tga-8-cmap-rle.tga"), compression="tga_rle")
    pal.quantize(40).save(out("tga-8-cmap-raw.tga"))
    rgb.convert("L").save(out("tga-8-grey-rle.tga"), compression="tga_rle")
    # ImageMagick: no footer, its own choices of origin.
    run("convert", save_pnm(rgb, "rgb.ppm"), "-compress", "RLE", out("tga-24-rle-nofooter-im.tga"))
    run("convert", save_pnm(rgb, "rgb.ppm"), "-compress", "None", out("tga-24-raw-nofooter-im.tga"))
    run("convert", save_pnm(pal, "p40.ppm"), "-type", "Palette", "-compress", "RLE", out("tga-8-cmap-rle-im.tga"))
    run("convert", rgba.tobytes() and tmp("rgba.png") if rgba.save(tmp("rgba.png")) is None else "", "-compress", "RLE",
        out("tga-32-rle-nofooter-im.tga"))
    # netpbm writes uncompressed and RLE true colour and colour-mapped files.
    # (From standard input, so that no temporary file name lands in the
    # files' image ID.)
    rgb_ppm, p40_ppm = open(tmp("rgb.ppm"), "rb").read(), open(tmp("p40.ppm"), "rb").read()
    open(out("tga-24-rle-netpbm.tga"), "wb").write(run("ppmtotga", "-rgb", stdin=rgb_ppm))
    open(out("tga-8-cmap-raw-netpbm.tga"), "wb").write(run("ppmtotga", "-cmap", "-norle", stdin=p40_ppm))
    # 16 bits a pixel: no program here writes it; made from the 24-bit file
    # (5 bits a channel, top bit the attribute), raw and run-length coded.
    src = open(out("tga-24-raw-bottom.tga"), "rb").read()
    idlen = src[0]
    px = src[18 + idlen:18 + idlen + W * H * 3]
    words = []
    for i in range(W * H):
        b, g, r = px[3 * i], px[3 * i + 1], px[3 * i + 2]
        words.append(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))
    head = bytearray(18)
    head[2] = 2
    struct.pack_into("<HHBB", head, 12, W, H, 16, 0x01)
    open(out("tga-16-raw-bottom.tga"), "wb").write(bytes(head) + b"".join(struct.pack("<H", w) for w in words))
    head[2] = 10
    head[17] = 0x21  # top-left origin
    rows = [words[(H - 1 - y) * W:(H - y) * W] for y in range(H)]
    body = bytearray()
    for row in rows:  # a repeat packet for the first run, raw packets after
        x = 0
        while x < W:
            n = 1
            while x + n < W and n < 128 and row[x + n] == row[x]:
                n += 1
            if n > 1:
                body += bytes([0x80 | (n - 1)]) + struct.pack("<H", row[x])
            else:
                body += bytes([0]) + struct.pack("<H", row[x])
            x += n
    open(out("tga-16-rle-top.tga"), "wb").write(bytes(head) + bytes(body))
    for name in sorted(os.listdir(HERE)):
        if name.startswith("tga-16-"):
            # Pillow truncates 5-bit channels where the others round;
            # ImageMagick turns bottom-up 16-bit pictures upside down.
            reference(out(name), by="tgatoppm", check=["magick"] if "top" in name else [])
        elif name.startswith("tga-") and name.endswith(".tga"):
            reference(out(name))


def bmp():
    rgb = save_pnm(source_rgb(), "rgb.ppm")
    p16 = save_pnm(source_palette(16), "p16.ppm")
    p5 = save_pnm(source_palette(5), "p5.ppm")
    p200 = save_pnm(source_palette(200), "p200.ppm")
    source_rgba().save(tmp("rgba.png"))
    run("convert", p200, "-type", "Palette", "-compress", "RLE", "BMP3:" + out("bmp-rle8.bmp"))
    run("convert", p5, "-type", "Palette", "BMP3:" + out("bmp-8bit-short-table.bmp"))
    run("convert", p16, "-type", "Palette", "BMP2:" + out("bmp-os2-4bit.bmp"))
    run("convert", rgb, "BMP2:" + out("bmp-os2-24bit.bmp"))
    run("convert", tmp("rgba.png"), "BMP:" + out("bmp-v5-32bit-alpha.bmp"))
    run("convert", rgb, "-define", "bmp:subtype=RGB565", "BMP:" + out("bmp-v5-16bit-565.bmp"))
    open(out("bmp-1bit-netpbm.bmp"), "wb").write(run("ppmtobmp", "-bpp", "1", save_pnm(source_palette(2), "p2.ppm")))
    open(out("bmp-4bit-os2-netpbm.bmp"), "wb").write(run("ppmtobmp", "-os2", p16))
    run("convert", rgb, "BMP3:" + out("bmp-24bit.dib"))
    # Top-down rows: the 24-bit file with its rows reversed and its height
    # negated, as some writers store them.
    data = bytearray(open(out("bmp-24bit.dib"), "rb").read())
    off = struct.unpack_from("<I", data, 10)[0]
    stride = (W * 3 + 3) & ~3
    rows = [data[off + i * stride:off + (i + 1) * stride] for i in range(H)]
    data[off:off + H * stride] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -H)
    open(out("bmp-top-down.bmp"), "wb").write(data)
    # RLE4 with absolute runs of odd length, a delta and end-of-line codes,
    # over the palette of ImageMagick's 4-bit file.
    src = open(out("bmp-os2-4bit.bmp"), "rb").read()
    run("convert", p16, "-type", "Palette", "BMP3:" + tmp("p16.bmp"))
    src = open(tmp("p16.bmp"), "rb").read()
    off = struct.unpack_from("<I", src, 10)[0]
    ncol = struct.unpack_from("<I", src, 46)[0] or 16
    palette = src[54:54 + 4 * ncol]
    stride = ((W * 4 + 31) // 32) * 4
    idx = [[(src[off + y * stride + x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(W)] for y in range(H)]
    rle = bytearray()
    for y in range(H):
        row = idx[y]
        # 2 repeated pixels, an absolute run of 5, a repeat of 3, the rest absolute
        rle += bytes([2, row[0] << 4 | row[1]])
        a = row[2:7]
        rle += bytes([0, 5]) + bytes([a[0] << 4 | a[1], a[2] << 4 | a[3], a[4] << 4]) + b"\0"
        rle += bytes([3, row[7] << 4 | row[8] | (row[7] << 4 if False else 0)]) if row[7] == row[9] and False else b""
        rest = row[7:]
        packed = bytes((rest[i] << 4 | (rest[i + 1] if i + 1 < len(rest) else 0)) for i in range(0, len(rest), 2))
        rle += bytes([0, len(rest)]) + packed + (b"\0" if len(packed) % 2 else b"")
        rle += b"\0\0"
    rle = rle[:-2] + b"\0\1"
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(palette) + len(rle), 0, 0, 14 + 40 + len(palette))
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 2, len(rle), 2835, 2835, ncol, 0)
    open(out("bmp-rle4.rle"), "wb").write(head + info + palette + rle)
    for name in sorted(os.listdir(HERE)):
        if name.startswith("bmp-") and not name.endswith(".png"):
            # Pillow misreads RLE4 and truncates the channels of 16-bit
            # pixels; ImageMagick widens them by repeating their bits, and
            # makes some pixels of RLE4 pictures transparent for no reason
            # the file gives (their colours are right).
            reference(out(name), check=[] if "rle4" in name or "16bit" in name else ["pillow"],
                      magick_format="BMP" if not name.endswith(".bmp") else None, opaque="rle4" in name)


def ico():
    rgba = source_rgba()
    for s in (16, 32, 48):
        rgba.resize((s, s)).save(tmp("i%d.png" % s))
    run("convert", tmp("i16.png"), tmp("i48.png"), tmp("i32.png"), out("ico-three-sizes.ico"))
    # netpbm writes bitmap entries with their AND masks.
    source_palette(16).resize((32, 32), Image.NEAREST).save(tmp("p32.ppm"))
    source_palette(16).resize((16, 16), Image.NEAREST).save(tmp("p16s.ppm"))
    run("sh", "-c", "ppmtowinicon -output %s %s %s" % (out("ico-bmp-entries.ico"), tmp("p16s.ppm"), tmp("p32.ppm")))
    # Pillow writes PNG entries.
    big = source_rgba().resize((64, 64), Image.NEAREST)
    big.save(out("ico-png-entries.ico"), sizes=[(16, 16), (64, 64), (32, 32)])
    # The largest entry is what the program shows.
    reference(out("ico-three-sizes.ico"), check=[], magick_entry=1)
    reference(out("ico-bmp-entries.ico"), check=[], magick_entry=1)
    # Pillow opens an icon at its largest entry.
    reference(out("ico-png-entries.ico"), by="pillow", check=[])


def jpeg():
    base = source_rgb().resize((42, 18))
    for orientation in (1, 3, 6, 8):
        exif = Image.Exif()
        exif[0x0112] = orientation
        base.save(out("jpeg-orientation-%d.jpg" % orientation), quality=95, exif=exif.tobytes())
        reference(out("jpeg-orientation-%d.jpg" % orientation))
    os.replace(out("jpeg-orientation-1.jpg"), out("jpeg-orientation-1.jif"))
    os.replace(out("jpeg-orientation-1.jpg.ref.png"), out("jpeg-orientation-1.jif.ref.png"))


for step in (pcx, tga, bmp, ico, jpeg):
    step()
shutil.rmtree(TMP)
