#!/usr/bin/python3
"""Every source file is exercised by a test that says so: a source (a .cpp,
or a header without a .cpp of its name beside it) either has a test file of
its own name, <name>_test.cpp anywhere under tests/, or names the test files
that drive it on "Exercised by tests/..." lines of its opening comment. Each
named file must be there: a test renamed or removed shows here with the
sources still pointing at it. Run with the repository root."""
import os
import re
import sys

FOLDERS = ("app", "controls", "core", "exchange", "forms", "language", "launcher", "outside", "platform", "plugins",
           "services", "shell", "startup", "storage", "tableview")
NAMED = re.compile(r"^// Exercised by (tests/[\w/]+_test\.cpp)\.$")
TEST_SUFFIX = "_test.cpp"


def test_stems(root):
    """The names of the test files under tests/, without "_test.cpp"."""
    stems = set()
    for _, _, names in os.walk(os.path.join(root, "tests")):
        stems.update(name[:-len(TEST_SUFFIX)] for name in names if name.endswith(TEST_SUFFIX))
    return stems


def opening_comment(path):
    """The lines of the comment a file opens with."""
    lines = []
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            if not line.startswith("//"):
                break
            lines.append(line.rstrip("\n"))
    return lines


def stem_of(name, names):
    """The name a source file is known by, or None for a header whose .cpp
    stands beside it (the .cpp answers for both) and for other files."""
    if name.endswith(".cpp"):
        return name[:-len(".cpp")]
    if name.endswith(".h") and name[:-len(".h")] + ".cpp" not in names:
        return name[:-len(".h")]
    return None


def main(root):
    stems = test_stems(root)
    faults = []
    for folder in FOLDERS:
        for place, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(place, name)
                shown = os.path.relpath(path, root)
                named = [match.group(1) for match in map(NAMED.match, opening_comment(path)) if match]
                for test in named:
                    if not os.path.isfile(os.path.join(root, test)):
                        faults.append("%s names %s, which is not there" % (shown, test))
                stem = stem_of(name, names)
                if stem is not None and stem not in stems and not named:
                    faults.append("%s has no %s%s and its opening comment names no test file that exercises it"
                                  % (shown, stem, TEST_SUFFIX))
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
