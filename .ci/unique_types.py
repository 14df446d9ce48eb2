#!/usr/bin/env python3
"""Fails when two files define a type of the same name in the same namespace.

The linker quietly keeps one of two inline definitions that share a name, so two features that each build their own
`Foo` corrupt each other at run time. This looks at every header and source under src/ for the types it defines at
namespace level (classes, structs, unions and enums; an alias makes no symbol of its own) and names each name that is defined in more than one
file. Types in an anonymous namespace are private to their file and left out.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPEN = re.compile(r"^\s*(?:inline\s+)?namespace\s+([\w:]*)\s*\{")
DEFINITION = re.compile(
    r"^(?:template\s*<.*>\s*)?(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?"
    r"(\w+)\s*(?:final\s*)?(?::(?!:)[^;]*)?(?:\{.*)?$")


def namespace_types(path):
    """Yields (namespace, name, line) for each type that the header defines at namespace level."""
    stack = []
    depth = 0
    anonymous_depths = []
    pending = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("//", 1)[0].rstrip()
        opened = OPEN.match(code)
        if opened and depth == len(stack):
            stack.append(opened.group(1) or "(anonymous)")
            depth += 1
            depth -= code.count("}")
            if depth < len(stack):
                stack = stack[:depth]
            continue
        at_namespace_level = depth == len(stack)
        if at_namespace_level and not code.startswith((" ", "\t")):
            name = None
            found = DEFINITION.match(code)
            if found and (not code.endswith(";") or "{" in code):
                name = found.group(1)
            if name and "(anonymous)" not in stack:
                yield "::".join(stack), name, number
        depth += code.count("{") - code.count("}")
        depth = max(depth, 0)
        while len(stack) > depth:
            stack.pop()


def main():
    seen = {}
    for header in sorted(p for p in (ROOT / "src").rglob("*") if p.suffix in (".h", ".cpp")):
        for namespace, name, number in namespace_types(header):
            seen.setdefault((namespace, name), []).append(f"{header.relative_to(ROOT)}:{number}")
    clashes = {key: places for key, places in seen.items() if len({p.rsplit(':', 1)[0] for p in places}) > 1}
    for (namespace, name), places in sorted(clashes.items()):
        print(f"{namespace}::{name} is defined in more than one file:", file=sys.stderr)
        for place in places:
            print(f"  {place}", file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
