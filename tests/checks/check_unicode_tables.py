#!/usr/bin/python3
"""Checks that the tables generated from the Unicode Character Database come from the copy
of it kept in the tree, whatever the machine has installed: each generator runs with
--check while any file of the system's database (/usr/share/unicode, Debian's
unicode-data) is refused to it, and each table's first line names the version of the
copy.

Usage: check_unicode_tables.py <source tree>
Exits 1, saying what failed, when a generator reads the system's database, fails, or
finds its table out of date, or a table does not state the version.
"""
import runpy
import sys
from pathlib import Path

SYSTEM_DATA = "/usr/share/unicode"
# Each generator and the table it writes.
GENERATORS = {
    "gen_grapheme_breaks.py": "src/platform/base/GraphemeBreakTables.inc",
    "gen_unicode_case.py": "src/platform/base/UnicodeCaseTables.inc",
    "gen_line_breaks.py": "src/richtext/model/LineBreakTables.inc",
}


class SystemDataRead(Exception):
    pass


def refuse_system_data(event, args):
    if event == "open" and args and str(args[0]).startswith(SYSTEM_DATA):
        raise SystemDataRead(f"read {args[0]}")


_refusing = False


def refuse_system_data_from_now_on():
    """Audit hooks stay for the life of the process: added once."""
    global _refusing
    if not _refusing:
        sys.addaudithook(refuse_system_data)
        _refusing = True


def run_generator(script: Path) -> int:
    """Runs the generator with --check in this process; its exit status."""
    saved_argv, saved_path = sys.argv, list(sys.path)
    sys.argv = [str(script), "--check"]
    sys.path.insert(0, str(script.parent))
    try:
        runpy.run_path(str(script), run_name="__main__")
        return 0
    except SystemExit as exit_:
        return exit_.code if isinstance(exit_.code, int) else 1
    finally:
        sys.argv, sys.path = saved_argv, saved_path


def problems(tree: Path, generators: dict, version: str) -> list:
    """What is wrong with the generators (scripts/<name>) of the tree and their tables."""
    refuse_system_data_from_now_on()
    found = []
    for name, table in generators.items():
        try:
            status = run_generator(tree / "scripts" / name)
        except SystemDataRead as read:
            found.append(f"{name}: {read}: the generators read the database kept in third_party/unicode")
            continue
        if status != 0:
            found.append(f"{name} --check failed (status {status})")
        head = (tree / table).read_text().splitlines()[0]
        if f"Unicode Character Database {version}" not in head:
            found.append(f"{table} does not state Unicode {version} in its first line: {head}")
    return found


def main() -> int:
    tree = Path(sys.argv[1])
    sys.path.insert(0, str(tree / "scripts"))
    from generated_tables import UNICODE_VERSION
    found = problems(tree, GENERATORS, UNICODE_VERSION)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
