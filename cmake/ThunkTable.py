#!/usr/bin/python3
"""The link step of every C++ program of the build (CMake's linker launcher):
runs the link command it is given, then writes into the program it made the
table of its thunks (src/core/Thunks.cpp, `gridvale_thunk_table`): for each
thunk, the function it stands for, both as offsets from the table's
address, sorted by the thunk's.

A thunk is named after its function ("_ZTh" and an offset, "_ZTv" and two,
"_ZTc" and two call offsets, then the function's encoding after "_Z"), so
the pairs come from the symbol table the linker has just made. A function
local to its unit (an unnamed namespace's) is looked up among the symbols of
the same unit, which the linker lists after that unit's FILE symbol. The
program then needs its symbol table no more: it may be stripped.

A program without the table (it does not link core) is left as it is. A
program with the table but no symbol table (linked with -s), or with more
thunks than the table holds, fails the link.

Usage: ThunkTable.py LINK COMMAND...   (as the launcher: the output is -o's)
       ThunkTable.py --write PROGRAM   (the table of a program linked already)
"""

import mmap
import os
import struct
import subprocess
import sys

TABLE = b"gridvale_thunk_table"
MARK = b"gridvale thunk table 1\0"
SHT_SYMTAB, SHT_NOBITS = 2, 8
STT_FUNC, STT_FILE = 2, 4
STB_LOCAL = 0


class Fail(Exception):
    pass


def target_name(name):
    """The mangled name of the function a thunk named `name` stands for, or
    None when `name` is no thunk."""
    if not name.startswith("_ZT") or len(name) < 5 or "." in name:
        return None
    rest = name[3:]

    def number(s):
        if s.startswith("n"):
            s = s[1:]
        digits = len(s) - len(s.lstrip("0123456789"))
        if digits == 0 or s[digits:digits + 1] != "_":
            return None
        return s[digits + 1:]

    def call_offset(s):
        kind, s = s[:1], s[1:]
        if kind == "h":
            return number(s)
        if kind == "v":
            s = number(s)
            return number(s) if s is not None else None
        return None

    if rest.startswith("c"):
        rest = call_offset(rest[1:])
        rest = call_offset(rest) if rest is not None else None
    elif rest[:1] in ("h", "v"):
        rest = call_offset(rest)
    else:
        return None
    return "_Z" + rest if rest else None


def read_elf(data):
    if data[:4] != b"\x7fELF":
        return None
    bits = {1: 32, 2: 64}.get(data[4])
    order = {1: "<", 2: ">"}.get(data[5])
    if not bits or not order:
        return None
    if bits == 64:
        shoff, = struct.unpack_from(order + "Q", data, 0x28)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x3A)
        section = order + "IIQQQQIIQQ"
        symbol, symsize = order + "IBBHQQ", 24
    else:
        shoff, = struct.unpack_from(order + "I", data, 0x20)
        shentsize, shnum = struct.unpack_from(order + "HH", data, 0x2E)
        section = order + "IIIIIIIIII"
        symbol, symsize = order + "IIIBBH", 16
    sections = []
    for i in range(shnum):
        name, kind, flags, addr, offset, size, link, info, align, entsize = struct.unpack_from(
            section, data, shoff + i * shentsize)
        sections.append({"kind": kind, "addr": addr, "offset": offset, "size": size, "link": link})
    symbols = []
    for table in sections:
        if table["kind"] != SHT_SYMTAB:
            continue
        names = sections[table["link"]]
        for at in range(table["offset"], table["offset"] + table["size"], symsize):
            fields = struct.unpack_from(symbol, data, at)
            if bits == 64:
                name, info, _, shndx, value, size = fields
            else:
                name, value, size, info, _, shndx = fields
            start = names["offset"] + name
            end = data.find(b"\0", start)
            symbols.append((data[start:end], info >> 4, info & 0xF, shndx, value))
    return {"order": order, "sections": sections, "symbols": symbols}


def pairs_of(symbols):
    """(thunk, function) addresses of every thunk whose function is found
    once."""
    unit = 0
    local, other = {}, {}
    thunks = []
    for name, binding, kind, shndx, value in symbols:
        if kind == STT_FILE:
            unit += 1
            continue
        if kind != STT_FUNC or shndx == 0 or value == 0:
            continue
        text = name.decode("ascii", "replace")
        scope = unit if binding == STB_LOCAL else None
        (local.setdefault((unit, text), set()) if scope is not None else other.setdefault(text, set())).add(value)
        target = target_name(text)
        if target:
            thunks.append((value, target, scope))
    found = {}
    for thunk, target, scope in thunks:
        values = (local.get((scope, target)) if scope is not None else None) or other.get(target)
        if values is None:
            anywhere = set()
            for (_, name), v in local.items():
                if name == target:
                    anywhere |= v
            values = anywhere
        if len(values) != 1:
            continue
        function = next(iter(values))
        # One thunk known under two names that stand for two functions
        # (identical code folded): it stands for neither.
        if found.setdefault(thunk, function) != function:
            found[thunk] = None
    return sorted((t, f) for t, f in found.items() if f is not None)


def write_table(path):
    with open(path, "rb") as f:
        data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
    with data:
        table = table_of(path, data)
    if table:
        at, body = table
        with open(path, "r+b") as f:
            f.seek(at)
            f.write(body)


def table_of(path, data):
    """Where the table's count lies in the file and the bytes to write
    there, or None when the program has no table."""
    elf = read_elf(data)
    if elf is None:
        return
    tables = [s for s in elf["symbols"] if s[0] == TABLE]
    if not tables:
        if not elf["symbols"] and data.find(MARK) >= 0:
            raise Fail(f"{path}: linked without its symbol table (-s); link it whole and strip it afterwards")
        return
    _, _, _, shndx, address = tables[0]
    section = elf["sections"][shndx]
    if section["kind"] == SHT_NOBITS:
        raise Fail(f"{path}: {TABLE.decode()} has no bytes in the file")
    at = section["offset"] + address - section["addr"]
    if data[at:at + len(MARK)] != MARK:
        raise Fail(f"{path}: {TABLE.decode()} does not start with its mark")
    order = elf["order"]
    capacity, = struct.unpack_from(order + "I", data, at + 24)
    pairs = pairs_of(elf["symbols"])
    if len(pairs) > capacity:
        raise Fail(f"{path}: {len(pairs)} thunks, the table holds {capacity}: raise kCapacity in src/core/Thunks.cpp")
    body = bytearray(struct.pack(order + "I", len(pairs)))
    for thunk, function in pairs:
        offsets = (thunk - address, function - address)
        if any(o < -2**31 or o >= 2**31 for o in offsets):
            raise Fail(f"{path}: a thunk lies too far from the table")
        body += struct.pack(order + "ii", *offsets)
    return at + 28, bytes(body)


def output_of(command):
    for i, word in enumerate(command):
        if word == "-o" and i + 1 < len(command):
            return command[i + 1]
        if word.startswith("-o") and len(word) > 2:
            return word[2:]
    return None


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--write":
            write_table(argv[2])
            return 0
        if len(argv) < 2:
            print(__doc__, file=sys.stderr)
            return 2
        rc = subprocess.call(argv[1:])
        output = output_of(argv[1:])
        if rc == 0 and output:
            try:
                write_table(output)
            except Fail:
                # Not left for the next build to take as made.
                os.remove(output)
                raise
        return rc
    except Fail as e:
        print(f"ThunkTable.py: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
