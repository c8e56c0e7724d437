#!/usr/bin/env python3
"""Holds the tree to the gate's list of events (scripts/gen_program_events.py).

1. The list and the gate header's words for it are what the generator makes of the headers.
2. No event of the rich-text code is declared outside the handler type: a member of a class
   under src/richtext named On... whose type is a std::function, a TNotifyEvent or an alias
   of either is one the program's gate does not hold, so that the code could call it
   anywhere. The engine's own wiring is named otherwise (...Hook).
3. No answer of the gate is thrown away by a cast to void (the compiler stops every other
   way of dropping it: RPProgramGate.h).
4. Every event of the list has its row in the table of events the tests run
   (tests/richtext/edit/RPEventTableTest.cpp): RP_EVENT_ROW("Class", Event, ...),
   RP_EVENT_ROW_OF_A_DRAG("Class", Event, ...) or RP_EVENT_ROW_NOWHERE("Class", Event, ...),
   and RP_EVENT_ROW_OF_TABLES(Event, ...) for the events of the tables (TRPTableItemInfo).

Usage: check_program_events.py <repository root>
Prints each fault; exits 1 if any, 2 on a usage error.
"""
import importlib.util
import pathlib
import re
import sys

TABLE = "tests/richtext/edit/RPEventTableTest.cpp"
ROW = re.compile(r'^\s*RP_EVENT_ROW(?:_NOWHERE|_OF_A_DRAG)?\("(\w+)",\s*(On\w+)\b', re.M)
TABLES_ROW = re.compile(r"^\s*RP_EVENT_ROW_OF_TABLES\((On\w+)\b", re.M)
DROPPED = re.compile(r"(\(void\)|static_cast<void>\()\s*(TRPProgramGate::|AskThroughTheGate\b|AskProgram\b)")
PLAIN_TYPES = {"std::function", "TNotifyEvent"}


def generator(root: pathlib.Path):
    spec = importlib.util.spec_from_file_location("gen_program_events", root / "scripts/gen_program_events.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def plain_types(gen, headers: list[pathlib.Path]) -> set[str]:
    """std::function, TNotifyEvent and every alias the headers declare of them."""
    types = set(PLAIN_TYPES)
    alias = re.compile(r"\busing\s+(\w+)\s*=\s*((?:std::)?\w+)\b")
    found = [m for h in headers for m in alias.finditer(gen.strip_comments(h.read_text()))]
    grown = True
    while grown:
        grown = False
        for match in found:
            if match.group(2) in types and match.group(1) not in types:
                types.add(match.group(1))
                grown = True
    return types


def events_outside_the_type(gen, src: pathlib.Path) -> list[str]:
    headers = sorted((src / "richtext").rglob("*.h"))
    types = plain_types(gen, headers)
    faults = []
    for header in headers:
        for owner, statement in gen.statements(gen.strip_comments(header.read_text())):
            body = " ".join(statement.split())
            if body.startswith(("using ", "typedef ", "friend ", "return ")):
                continue
            first = re.match(r"(?:static\s+|mutable\s+|inline\s+)*((?:std::)?\w+)", body)
            name = gen.MEMBER_NAME.search(body)
            if first and first.group(1) in types and name and re.fullmatch(r"On[A-Z]\w*", name.group(1)):
                rel = header.relative_to(src).as_posix()
                faults.append(f"{rel}: {owner}::{name.group(1)} is declared as {first.group(1)}, outside the "
                              "handler type TRPProgramEvent that only the program's gate calls")
    return faults


def dropped_answers(src: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if DROPPED.search(line.split("//", 1)[0]):
                faults.append(f"{path.relative_to(src).as_posix()}:{number}: the gate's answer is thrown away")
    return faults


def missing_rows(events, table: pathlib.Path) -> list[str]:
    text = table.read_text() if table.is_file() else ""
    rows = set(ROW.findall(text)) | {("TRPTableItemInfo", event) for event in TABLES_ROW.findall(text)}
    return [f"{TABLE}: no row for {owner}::{event} ({header})" for owner, event, _, header in events
            if (owner, event) not in rows]


def faults(root: pathlib.Path) -> list[str]:
    gen = generator(root)
    src = root / "src"
    found = []
    events = gen.collect(src)
    if (src / "richtext/layout/view/RPProgramEvents.inc").read_text() != gen.list_text(events):
        found.append("src/richtext/layout/view/RPProgramEvents.inc differs from the headers: "
                     "run scripts/gen_program_events.py")
    gate = src / "richtext/layout/view/RPProgramGate.h"
    if gate.read_text() != gen.gate_text(events, gate.read_text()):
        found.append("the list of events in src/richtext/layout/view/RPProgramGate.h differs from the headers: "
                     "run scripts/gen_program_events.py")
    found += events_outside_the_type(gen, src)
    found += dropped_answers(src)
    found += missing_rows(events, root / TABLE)
    return found


def main(argv: list[str]) -> int:
    if len(argv) != 2:
        print("usage: check_program_events.py <repository root>", file=sys.stderr)
        return 2
    problems = faults(pathlib.Path(argv[1]))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
