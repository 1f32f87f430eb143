#!/usr/bin/env python3
"""Builds the module's three font files from Noto Sans (SIL Open Font License 1.1).

The screens ask for the families "svn_gilroy_medium", "svn_gilroy_semibold" and
"svn_gilroy_bold". Noto Sans covers every Vietnamese letter, so its Medium, SemiBold and
Bold faces are copied here with their family names rewritten; nothing else in the fonts
changes. Run once after installing fonts-noto-extra (Debian) and commit the results:

    python3 assets/fonts/make_fonts.py /usr/share/fonts/truetype/noto assets/fonts
"""
import struct
import sys
from pathlib import Path

FACES = {
    "NotoSans-Medium.ttf": "svn_gilroy_medium",
    "NotoSans-SemiBold.ttf": "svn_gilroy_semibold",
    "NotoSans-Bold.ttf": "svn_gilroy_bold",
}

# Name ids: 1 family, 2 subfamily, 3 unique id, 4 full name, 6 PostScript name,
# 16/17 typographic family/subfamily.
def new_names(family):
    return {1: family, 2: "Regular", 3: family, 4: family, 6: family, 16: family, 17: "Regular"}


def checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def rename_table(name_table, names):
    fmt, count, _ = struct.unpack(">HHH", name_table[:6])
    records = []
    storage = bytearray()
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">HHHHHH", name_table[6 + 12 * i: 18 + 12 * i])
        start = struct.unpack(">H", name_table[4:6])[0] + offset
        raw = name_table[start:start + length]
        if name_id in names:
            text = names[name_id]
            raw = text.encode("utf-16-be") if platform in (0, 3) else text.encode("latin-1")
        records.append((platform, encoding, language, name_id, len(raw), len(storage)))
        storage += raw
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    body = b"".join(struct.pack(">HHHHHH", *r) for r in records)
    return header + body + bytes(storage)


def rebuild(font, family):
    sfnt, num_tables = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i: 28 + 16 * i])
        tables[tag] = bytearray(font[offset:offset + length])
    tables[b"name"] = bytearray(rename_table(bytes(tables[b"name"]), new_names(family)))
    tables[b"head"][8:12] = b"\0\0\0\0"

    tags = sorted(tables)
    entry_selector = max(i for i in range(16) if 2 ** i <= len(tags))
    search_range = 16 * 2 ** entry_selector
    out = bytearray(struct.pack(">IHHHH", sfnt, len(tags), search_range, entry_selector,
                                16 * len(tags) - search_range))
    offset = 12 + 16 * len(tags)
    directory, payload = bytearray(), bytearray()
    for tag in tags:
        data = bytes(tables[tag])
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(payload), len(data))
        payload += data + b"\0" * (-len(data) % 4)
    out += directory + payload
    head_at = out.index(b"head", 12)
    head_offset = struct.unpack(">I", out[head_at + 8: head_at + 12])[0]
    adjustment = (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF
    out[head_offset + 8: head_offset + 12] = struct.pack(">I", adjustment)
    return bytes(out)


def main(source_dir, target_dir):
    for source, family in FACES.items():
        font = Path(source_dir, source).read_bytes()
        Path(target_dir, family + ".ttf").write_bytes(rebuild(font, family))


if __name__ == "__main__":
    main(*sys.argv[1:3])
