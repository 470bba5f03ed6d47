#!/usr/bin/python3
"""Writes the name tables of the procedure language as C++ source from
vocabulary.txt beside this script (its opening comment describes the
format).

Run from the repository root:
    python3 tools/vocabulary/make_vocabulary_tables.py > language/vocabulary/vocabulary_tables.cpp
With --check PATH it writes nothing and tells whether PATH holds exactly
what it would write (exit status 1, with the first differing line, when
not), for the test command.
"""
import os
import sys

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vocabulary.txt")
TARGET = "language/vocabulary/vocabulary_tables.cpp"
FIRST_BUILTIN_TABLE = 2
LAST_BUILTIN_TABLE = 41
BUILTIN_COUNT = 511
MOST_ARGUMENTS = 8

HEAD = """\
// The name tables of the procedure language: keywords, named constants and
// the built-in functions with their argument types. Made by
// tools/vocabulary/make_vocabulary_tables.py from the tables in
// tools/vocabulary/vocabulary.txt: change those and run the script again
// (the test command checks that this file is what it makes). Built-in
// numbers and type codes are part of stored compiled code.
// Exercised by tests/language/vocabulary/vocabulary_test.cpp.
#include "language/vocabulary/vocabulary_tables.h"

#include "core/event.h"
"""


class TableError(Exception):
    pass


def read_sections(path):
    """The sections of the data file in order: (title, [(line number, text)])."""
    sections = []
    with open(path, encoding="utf-8") as data:
        for number, line in enumerate(data, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                sections.append((line[1:-1], []))
            elif not sections:
                raise TableError("line %d: an entry before the first section" % number)
            else:
                sections[-1][1].append((number, line))
    return sections


def entry_line(number, text):
    fields = text.split("\t")
    if len(fields) != 6:
        raise TableError("line %d: %d fields where an entry has 6" % (number, len(fields)))
    name, alias, value, token, kind, category = fields
    for field in (token, kind, category):
        if not field.isdigit():
            raise TableError("line %d: %r is not a number" % (number, field))
    return '    {"%s", "%s", %s, %s, %s, %s},' % (name, alias, value, token, kind, category)


def table(name, entries):
    lines = ["const KeywordEntry %s[] = {" % name]
    lines += [entry_line(number, text) for number, text in entries]
    lines += ["    {nullptr, nullptr, 0, 0, 0, 0},", "};", ""]
    return lines


def first_names(builtin_tables):
    """The name a built-in number is known by in the argument types: the
    alias (else the name) of its first entry in table order."""
    names = {}
    for entries in builtin_tables:
        for _, text in entries:
            name, alias, value = text.split("\t")[:3]
            if value.lstrip("-").isdigit():
                names.setdefault(int(value), alias or name)
    return names


def argument_types(entries, names):
    if len(entries) != BUILTIN_COUNT:
        raise TableError("%d argument type lines for %d built-ins" % (len(entries), BUILTIN_COUNT))
    lines = ["const int32_t kBuiltinArgTypes[kBuiltinCount][kMaxBuiltinArgs] = {"]
    for expected, (number, text) in enumerate(entries):
        fields = text.split("\t")
        if not fields[0].isdigit() or int(fields[0]) != expected:
            raise TableError("line %d: built-in %d expected" % (number, expected))
        types = fields[1].split() if len(fields) > 1 else []
        if len(types) > MOST_ARGUMENTS or expected not in names:
            raise TableError("line %d: more than %d arguments, or a built-in without a name" % (number, MOST_ARGUMENTS))
        types += ["0"] * (MOST_ARGUMENTS - len(types))
        lines.append("    {%s},  // %d %s" % (", ".join(types), expected, names[expected]))
    lines += ["};", ""]
    return lines


def source():
    sections = read_sections(DATA)
    titles = [title for title, _ in sections]
    wanted = ["keywords", "constants"]
    wanted += ["built-ins %d" % n for n in range(FIRST_BUILTIN_TABLE, LAST_BUILTIN_TABLE + 1)]
    wanted += ["argument types"]
    if titles != wanted:
        raise TableError("the sections are not keywords, constants, built-ins %d to %d and argument types"
                         % (FIRST_BUILTIN_TABLE, LAST_BUILTIN_TABLE))
    entries = [found for _, found in sections]
    builtins = entries[2:-1]
    lines = HEAD.split("\n")
    lines += table("kKeywordTable", entries[0]) + table("kConstantTable", entries[1])
    numbers = range(FIRST_BUILTIN_TABLE, LAST_BUILTIN_TABLE + 1)
    for n, found in zip(numbers, builtins):
        lines += table("kBuiltinTable%d" % n, found)
    lines += argument_types(entries[-1], first_names(builtins))
    lines.append("const KeywordEntry* const kNameTables[kNameTableCount] = {")
    lines.append("    kKeywordTable, kConstantTable,")
    lines += ["    kBuiltinTable%d," % n for n in numbers]
    lines.append("};")
    return "\n".join(lines) + "\n"


def check(path, made):
    with open(path, encoding="utf-8") as kept:
        old = kept.read()
    if old == made:
        return 0
    for number, (a, b) in enumerate(zip(old.split("\n"), made.split("\n")), 1):
        if a != b:
            print("%s line %d differs from what the script makes:\n  kept: %s\n  made: %s" % (path, number, a, b))
            return 1
    print("%s differs from what the script makes in its length" % path)
    return 1


def main(arguments):
    try:
        made = source()
    except TableError as error:
        print("%s: %s" % (DATA, error), file=sys.stderr)
        return 2
    if len(arguments) == 2 and arguments[0] == "--check":
        return check(arguments[1], made)
    if arguments:
        print(__doc__, file=sys.stderr)
        return 2
    sys.stdout.write(made)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
