#!/usr/bin/env python3
"""fuzz/seeds.py DIR  writes small seed inputs for every fuzz target into DIR/<target>/.

Each seed is a valid or nearly valid input of its target, so the fuzzer starts
from the shapes the program meets, not from noise alone."""

import os
import sys


def xor_coded(image):
    return bytes(b ^ (i & 0xFF) for i, b in enumerate(image))


def read_reply(data):
    return b"W" + data + bytes([sum(data) & 0xFF])


def block_write(address, data):
    count = len(data) + 1
    head = b"RSE" + bytes([address & 0xFF, address >> 8, count & 0xFF, count >> 8])
    x = head[3] ^ head[4] ^ head[5] ^ head[6]
    check = x
    for b in data:
        check ^= b
    return head + bytes([x]) + data + bytes([check])


def read_request(unit, letter=b"V"):
    lo, hi = unit & 0xFF, (unit >> 8) & 0x3F
    return letter + bytes([lo, hi, (lo + hi) & 0xFF])


def pieces(stream, size):
    out = b""
    for i in range(0, len(stream), size):
        chunk = stream[i:i + size]
        out += bytes([len(chunk)]) + chunk
    return out


def text(s, utf8=False):
    b = s.encode("utf-8" if utf8 else "latin-1")
    return bytes([len(b) | (0x40 if utf8 else 0)]) + b


def call_image(records, long_layout=True):
    image = bytearray(0x8010 + 16 * len(records))
    image[0x5FF0] = len(records) & 0xFF
    image[0x5FF1] = len(records) >> 8
    image[0x1B00:0x1B06] = bytes([0x00, 0x01, 0x22, 0x00, 0x02, 0x44])
    image[0x1CA1:0x1CA4] = bytes([0x00, 0x01, 0x50])
    for n, r in enumerate(records):
        image[0x8010 + 16 * n:0x8010 + 16 * (n + 1)] = r
    return bytes(image)


RECORD_LONG = bytes([0x02, 0x26, 0x12, 0x34, 0x56, 0x70, 0x00, 0x00, 0xCA, 0x53, 0x81, 0x00, 0x12, 0x45, 0x10, 0x23])
RECORD_SHORT = bytes([0x01, 0x05, 0x22, 0x61, 0x23, 0x45, 0x67, 0x80, 0x01, 0x53, 0x81, 0x00, 0x12, 0x25, 0x00, 0x07])


def seeds():
    data16 = bytes(range(16))
    data64 = bytes((i * 37) & 0xFF for i in range(64))
    yield "fuzz_readreply", {
        "good64": b"\x01\x00\x10\x00" + read_reply(data64),
        "good16": b"\x00\xf0\x49\x02" + read_reply(data16),
        "badsum": b"\x01\x00\x00\x00" + read_reply(data64)[:-1] + b"\x00",
        "short": b"\x01\x00\x00\x00" + read_reply(data64)[:30],
    }
    stream = (read_request(0x100) + read_request(0x3FFF) + read_request(5, b"Z") +
              block_write(0x1000, bytes(range(64))) + block_write(118, b"\x00\x00\x10\x00") +
              block_write(118, b"WR") + b"RSI\x03\x12\x11" + b"junkRS")
    yield "fuzz_fakeexchange", {
        "clean": b"\x00" + pieces(stream, 63),
        "split": b"\x00" + pieces(stream, 3),
        "faults": b"\x3e" + pieces(stream, 7),
        "drop": b"\xc0" + pieces(stream, 11),
    }
    config = bytes((i * 7) & 0xFF for i in range(2048))
    yield "fuzz_configfile", {
        "empty": b"",
        "short": xor_coded(config[:100]),
        "part": xor_coded(config),
    }
    yield "fuzz_callfile", {
        "none": xor_coded(call_image([])),
        "long": xor_coded(call_image([RECORD_LONG, RECORD_SHORT, bytes(16)])),
        "cut": xor_coded(call_image([RECORD_LONG] * 3))[:-20],
    }
    entry = bytes([0x00, 0x00, 0x22, 0x61, 0x23, 0x45, 0x00, 0x00]) + "Biuro ąę".encode("cp1250") + bytes(8)
    yield "fuzz_numberslist", {
        "empty": b"",
        "one": entry,
        "full": entry * 100 + bytes(4096 - 2400),
    }
    prices = bytes([0x00, 0x01, 0x22, 0x00, 0x02, 0x44, 0x00, 0x01, 0x50])
    trunks = bytes([0x00, 0x80] * 8)
    subscribers = b"".join(bytes([0x00, 100 + n]) for n in range(32))
    yield "fuzz_callrecord", {
        "long": b"\x02\x00\x03" + RECORD_LONG + prices + trunks + subscribers,
        "short": b"\x00\x00\x00" + RECORD_SHORT + prices + trunks + subscribers,
        "last": b"\x6f\x17\x01" + bytes([0xFF] * 16) + prices,
    }
    fields = (text("101,102,7") + text("1,3") + text("0226") + text("2001/05/03") + text("2001/06/30") +
              text("08:00") + text("17:30") + text("1,50") + text("60") + b"\x05" + text("226123450") +
              text("Zażółć", utf8=True))
    yield "fuzz_selection", {
        "typical": fields + b"\x00" + RECORD_LONG,
        "listed": fields + b"\x83" + RECORD_SHORT,
        "empty": bytes(12),
    }
    yield "fuzz_editorfields", {
        "numbers": subscribers + text("100") + text("700") + text("731") + text(" 105 ") + text(""),
        "junk": subscribers + text("12a") + text("٣", utf8=True) + text("99999999999"),
    }
    table = bytearray()
    for n in range(127):
        table += bytes([0xFF] * 19) + b"\xf0" + bytes(44)
    yield "fuzz_lcr", {
        "empty": bytes(table) + bytes(16) + b"\x10\x00",
        "short": b"123456789",
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "seeds"
    for target, files in seeds():
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)


if __name__ == "__main__":
    main()
