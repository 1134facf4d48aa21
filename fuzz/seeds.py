#!/usr/bin/env python3
"""Writes the large seeds of every fuzz target into OUT/<target>/: inputs nested deep, inputs
wide (many small parts) and inputs huge (near each reader's cap), which are too big to keep
in the repository. The small seeds stay in fuzz/corpus/."""
import os
import struct
import sys
import zlib

MIB = 1 << 20


def png(width, height, rows=None, colour_type=6):
    """A PNG whose header says width x height; rows (raw, filter byte first) default to zeros."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    if rows is None:
        channels = {0: 1, 2: 3, 6: 4}[colour_type]
        comp = zlib.compressobj(9)
        line = b"\0" * (1 + width * channels)
        data = b"".join(comp.compress(line) for _ in range(height)) + comp.flush()
    else:
        data = zlib.compress(rows, 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def json_seeds(prefix, suffix):
    deep = 140000
    wide_item = '{"campaign_id":"7","id_game":"31","icon_url":"http://x/i.png","title":"A"},'
    wide = (wide_item * ((MIB - 200) // len(wide_item))).rstrip(",")
    return {
        "deep_array": prefix + "[" * deep + "]" * deep + suffix,
        "deep_object": prefix + '{"a":' * 60000 + "1" + "}" * 60000 + suffix,
        "wide": prefix + "[" + wide + "]" + suffix,
        "huge_text": prefix + '"' + "a" * (MIB - 100) + '"' + suffix,
        "over_cap": prefix + '"' + "a" * (MIB + 10) + '"' + suffix,
    }


def markup_seeds():
    para = "<p>We keep your data safe. <b>Always</b> <a href=\"https://example.org/x\">more</a></p>\n"
    return {
        "deep_tags": "<b><i><u><font color=\"#ff0000\">" * 20000 + "x" + "</font></u></i></b>" * 20000,
        "wide": "<html><body>" + para * ((MIB - 100) // len(para)) + "</body></html>",
        "huge_word": "<p>" + "a" * (MIB - 20) + "</p>",
        "many_breaks": "<br>" * (MIB // 4 - 10),
    }


def description_seeds():
    element = "txt_%d:{ text:'Hello', y:'10', onPress:'int_a=1;' }, "
    return {
        "deep": "popup_group:{ popup_a:{ " + "ctrl_c:{ " * 30000 + "}" * 30000 + " } }",
        "wide": "popup_group:{ popup_a:{ " + "".join(element % i for i in range(12000)) + "} }",
        "huge_text": "popup_group:{ popup_a:{ txt_t:{ text:'" + "a" * (MIB - 100) + "' } } }",
        "many_commands": "onStart:'" + "save=1; " * 100000 + "', popup_group:{ popup_a:{ } }",
        "deep_ifs": "onStart:'" + "if (int_a == 1) [ " * 20000 + "int_b=1;" + " ]" * 20000 + "'",
    }


def pictures():
    big_rows = b"".join(b"\0" + b"\xff\x88\x00\xff" * 64 for _ in range(64))
    return {
        "huge_side.png": png(4096, 4096),
        "wide.png": png(16384, 1),
        "tall.png": png(1, 16384),
        "over_limit.png": png(100000, 100000, rows=b"\0"),
        "small.png": png(64, 64, rows=big_rows),
        "grey.png": png(300, 300, colour_type=0),
        "cut.png": png(256, 256)[:-40],
    }


def seeds():
    reply = json_seeds('{"success":true,"result":"ok","games":', "}")
    store = json_seeds('{"levelMax":', "}")
    markup = markup_seeds()
    description = description_seeds()
    return {
        "promo_auth_reply": reply,
        "promo_campaign_reply": reply,
        "promo_impression_reply": reply,
        "promo_list_reply": reply,
        "store_record": store,
        "privacy_html": markup,
        "privacy_layout": markup,
        "rich_text": {k: v[: 256 * 1024] for k, v in markup.items()},
        "popup_description": description,
        "command_language": {"deep_ifs": description["deep_ifs"][9:-1],
                             "many": "int_a=1; " * 100000,
                             "huge_value": "str_a=" + "a" * (MIB - 20) + ";"},
        "length_prefixed_file": {"huge": struct.pack(">H", 65535) + b"a" * 65535,
                                 "over": struct.pack(">H", 65535) + b"a" * 65600,
                                 "utf8": struct.pack(">H", 60000) + "ü".encode() * 30000},
        "dictionary_parser": {"wide": "".join("key_%d=value %d\n" % (i, i) for i in range(15000)),
                              "huge_value": "k=" + "a" * (256 * 1024 - 10) + "\n"},
        "command_line": {"wide": "--headless\n" * 5000, "huge": "--data-dir\n" + "a" * 60000 + "\n"},
        "script_parser": {"wide": "tick 1\n" * 30000, "long_line": "click " + "1" * (64 * 1024) + "\n"},
        "picture_decoder": pictures(),
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: seeds.py OUT")
    for target, files in seeds().items():
        folder = os.path.join(sys.argv[1], target)
        os.makedirs(folder, exist_ok=True)
        for name, content in files.items():
            data = content.encode() if isinstance(content, str) else content
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
