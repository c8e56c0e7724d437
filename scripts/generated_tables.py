"""What the generators of committed tables share: the table file written, or, with --check
on the command line, compared with what is committed (exit status 1 when it differs)."""
import sys
from pathlib import Path


def write_or_check(output: Path, text: str) -> int:
    if "--check" in sys.argv[1:]:
        if output.read_text() != text:
            print(f"out of date: {output.name}")
            return 1
        return 0
    output.write_text(text)
    return 0
