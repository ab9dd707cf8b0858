#!/usr/bin/env python3
"""One class or struct name is defined by one header: two definitions of the same name in the
same namespace, both linked into one program, break the one-definition rule, and the
compiler and linker say nothing. Usage: check_type_clashes.py SOURCE_DIR FOLDER..."""
import collections
import pathlib
import re
import sys

NAMESPACE = re.compile(r'^namespace\s+([\w:]+)\s*\{', re.M)
# A definition at namespace scope: not indented, name followed by a body or a base list.
DEFINITION = re.compile(r'^(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*[:{]', re.M)


def main():
    root = pathlib.Path(sys.argv[1])
    definitions = collections.defaultdict(list)
    for folder in sys.argv[2:]:
        for header in sorted((root / folder).rglob("*.h")):
            text = header.read_text(encoding="utf-8", errors="replace")
            namespaces = NAMESPACE.findall(text)
            scope = namespaces[-1] if namespaces else ""
            for name in DEFINITION.findall(text):
                definitions[f"{scope}::{name}"].append(header.relative_to(root).as_posix())
    clashes = {name: files for name, files in definitions.items() if len(set(files)) > 1}
    for name, files in sorted(clashes.items()):
        print(f"{name} is defined in {', '.join(sorted(set(files)))}", file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
