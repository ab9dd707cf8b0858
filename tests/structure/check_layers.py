#!/usr/bin/env python3
"""The engine's modules form layers: a file includes only headers of its own module or of
modules listed before it. Usage: check_layers.py SOURCE_DIR MODULE... (lowest first, as the
build lists them). tools/, tests/, bench/ and fuzz/ are not engine code and are not checked."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path, modules):
    """The longest module folder that holds `path`, or None."""
    best = None
    for module in modules:
        if path.startswith(module + "/") and (best is None or len(module) > len(best)):
            best = module
    return best


def main():
    root = pathlib.Path(sys.argv[1])
    modules = sys.argv[2:]
    rank = {module: index for index, module in enumerate(modules)}
    faults = []
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(root).as_posix()
        own = module_of(relative, modules)
        if own is None:
            continue
        for included in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            target = module_of(included, modules)
            if target is not None and rank[target] > rank[own]:
                faults.append(f"{relative}: includes {included} ({target} is above {own})")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) run upward; the order is NAX_MODULES in CMakeLists.txt",
              file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
