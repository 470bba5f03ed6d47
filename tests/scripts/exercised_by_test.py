#!/usr/bin/python3
"""Every "Exercised by tests/..." line of a source file's opening comment
names a test file that is there: a test renamed or removed shows here with
the sources still pointing at it. Run with the repository root."""
import os
import re
import sys

FOLDERS = ("app", "controls", "core", "exchange", "forms", "language", "launcher", "outside", "platform", "plugins",
           "services", "shell", "startup", "storage", "tableview")
NAMED = re.compile(r"^// Exercised by (tests/[\w/]+_test\.cpp)\.$")


def main(root):
    missing = []
    for folder in FOLDERS:
        for place, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(place, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for line in source:
                        if not line.startswith("//"):
                            break
                        named = NAMED.match(line.rstrip("\n"))
                        if named and not os.path.isfile(os.path.join(root, named.group(1))):
                            missing.append("%s names %s, which is not there" % (os.path.relpath(path, root),
                                                                                named.group(1)))
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
