#!/usr/bin/env python3
"""Writes the Unicode tables the native code needs, from the Unicode Character Database.

Usage: generate.py UnicodeData.txt OUTPUT.cpp

Tables: the simple lower-case mapping of every code point that has one (what JavaScript's
toLowerCase gives, the two context rules apart), the letters that have case (categories Lu, Ll,
Lt) and the separators (Zs, Zl, Zp), as sorted arrays the lookups search by bisection.
"""
import sys


def read(path):
    """Yields (code point, category, lower-case mapping or None), ranges expanded."""
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            name, category, lower = fields[1], fields[2], fields[13]
            if name.endswith(", First>"):
                first = cp
                continue
            if name.endswith(", Last>") and first is not None:
                for c in range(first, cp + 1):
                    yield c, category, None
                first = None
                continue
            yield cp, category, int(lower, 16) if lower else None


def ranges(points):
    out = []
    for c in sorted(points):
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lower, cased, separators = [], set(), set()
    for cp, category, mapping in read(sys.argv[1]):
        if mapping is not None and mapping != cp:
            lower.append((cp, mapping))
        if category in ("Lu", "Ll", "Lt"):
            cased.add(cp)
        if category in ("Zs", "Zl", "Zp"):
            separators.add(cp)
    lower.sort()

    def range_table(name, rs):
        rows = ",\n".join("    {0x%04X, 0x%04X}" % (a, b) for a, b in rs)
        return "const CodeRange %s[] = {\n%s,\n};\nconst std::size_t %sCount = %d;\n" % (name, rows, name, len(rs))

    rows = ",\n".join("    {0x%04X, 0x%04X}" % m for m in lower)
    text = (
        "// Generated at build time by tools/unicode_tables/generate.py from UnicodeData.txt: do not edit.\n"
        '#include "core/unicode_tables.hpp"\n\n'
        "namespace quorix::host::unicode_tables {\n\n"
        "const CodeMapping kLowercase[] = {\n%s,\n};\nconst std::size_t kLowercaseCount = %d;\n\n" % (rows, len(lower))
        + range_table("kCasedLetters", ranges(cased))
        + "\n"
        + range_table("kSeparators", ranges(separators))
        + "\n}  // namespace quorix::host::unicode_tables\n"
    )
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
