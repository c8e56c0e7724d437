#!/usr/bin/env python3
"""Fails when a code block of the README that stands for a file of the tree differs from it.

A fenced block right after the line `<!-- whole file: <path> -->` is the whole file at
<path> (relative to the project root), character for character: the README shows the code
a test builds and runs, so that what a reader copies is what was tested.

Usage: check_readme_code.py <project-root>
Prints each marked block that differs (with the first line that does), each path that
does not exist and each marker without a block after it. Exits 1 on any of them or when
the README marks no block at all, 2 on a usage error.
"""
import pathlib
import re
import sys

MARKER = re.compile(r"^<!-- whole file: (\S+) -->$")
FENCE = re.compile(r"^```")


def marked_blocks(readme: str) -> list[tuple[str, str | None]]:
    """(path, block text) for each marker; the text is None without a fenced block after it."""
    lines = readme.splitlines(keepends=True)
    blocks = []
    for i, line in enumerate(lines):
        found = MARKER.match(line.rstrip("\n"))
        if not found:
            continue
        if i + 1 >= len(lines) or not FENCE.match(lines[i + 1]):
            blocks.append((found.group(1), None))
            continue
        end = next((j for j in range(i + 2, len(lines)) if lines[j].rstrip("\n") == "```"), None)
        blocks.append((found.group(1), None if end is None else "".join(lines[i + 2:end])))
    return blocks


def first_difference(block: str, source: str) -> str:
    a, b = block.splitlines(), source.splitlines()
    for number, (left, right) in enumerate(zip(a, b), start=1):
        if left != right:
            return f"line {number}: README {left!r}, file {right!r}"
    return f"the README has {len(a)} lines, the file {len(b)}"


def problems(root: pathlib.Path) -> list[str]:
    blocks = marked_blocks((root / "README.md").read_text(encoding="utf-8"))
    if not blocks:
        return ["README.md marks no code block as a file of the tree"]
    found = []
    for path, block in blocks:
        source = root / path
        if block is None:
            found.append(f"{path}: no fenced block after its marker")
        elif not source.is_file():
            found.append(f"{path}: no such file")
        elif block != source.read_text(encoding="utf-8"):
            found.append(f"{path}: the README's block differs ({first_difference(block, source.read_text())})")
    return found


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(pathlib.Path(argv[1]))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
