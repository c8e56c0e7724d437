#!/usr/bin/env python3
"""The gate's list: every event of the rich-text controls, as the headers of src/richtext
declare it, made into the list the gate's table of events is built from and into the list
that the gate's header gives in words.

An event is a member declared with the handler type TRPProgramEvent (or TRPNotifyEvent, or a
type alias of either), whose call only the program's gate makes, or with
TRPSpellingThreadEvent, which runs on the live spelling's thread. The list
(src/richtext/layout/view/RPProgramEvents.inc) has one line per event:
RP_PROGRAM_EVENT(class, event, header) or RP_SPELLING_THREAD_EVENT(class, event, header),
in the order of the headers' paths and of the declarations in them. The gate's header
(RPProgramGate.h) names the events by class between its two marker lines.

Usage: gen_program_events.py [--check]
Writes both files; with --check compares them with what is committed instead and exits 1
when either differs (the CTest entry checks.program_events runs it so, beside
check_program_events.py, which holds the tree to the list).
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
LIST = SRC / "richtext/layout/view/RPProgramEvents.inc"
GATE = SRC / "richtext/layout/view/RPProgramGate.h"
BEGIN = "// --- The gate's list (scripts/gen_program_events.py writes what follows) ---"
END = "// --- End of the gate's list ---"

# The types whose members are events, and the kind each makes.
EVENT_TYPES = {"TRPProgramEvent": "program", "TRPNotifyEvent": "program", "TRPSpellingThreadEvent": "thread"}
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*(\w+)\b")
CLASS = re.compile(r"\b(class|struct)\s+(\w+)\b[^;{]*\{")
MEMBER_NAME = re.compile(r"(\w+)\s*(?:=[^;]*)?;\s*$")
ACCESS = re.compile(r"^(\s*(public|protected|private)\s*:)+")


def strip_comments(text: str) -> str:
    """The text without comments and with strings and characters emptied, newlines kept."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(\\.|[^'\\\n])'", "' '", text)


def event_types(headers: list[Path]) -> dict[str, str]:
    """The handler types with every alias the headers declare of them (aliases of aliases
    too), each with its kind."""
    types = dict(EVENT_TYPES)
    aliases = [m for h in headers for m in ALIAS.finditer(strip_comments(h.read_text()))]
    grown = True
    while grown:
        grown = False
        for match in aliases:
            name, target = match.group(1), match.group(2)
            if target in types and name not in types:
                types[name] = types[target]
                grown = True
    return types


def statements(text: str):
    """The statements of a header at class scope: (class name, statement text), the class
    being the innermost one that encloses the statement directly (not inside a function
    body or another brace)."""
    scopes = []  # (class name or None, depth)
    depth = 0
    start = 0
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "{":
            head = text[start:i]
            match = None
            for match in CLASS.finditer(head + "{"):
                pass
            scopes.append((match.group(2) if match and match.end() == len(head) + 1 else None, depth))
            depth += 1
            start = i + 1
        elif ch == "}":
            depth -= 1
            if scopes:
                scopes.pop()
            start = i + 1
        elif ch == ";":
            owner = scopes[-1][0] if scopes else None
            if owner:
                yield owner, ACCESS.sub("", text[start:i + 1])
            start = i + 1
        i += 1


def events_of(header: Path, types: dict[str, str]):
    """(class, event, kind) of each event member the header declares."""
    for owner, statement in statements(strip_comments(header.read_text())):
        body = " ".join(statement.split())
        if body.startswith(("using ", "typedef ", "friend ", "return ")) or "(" in body.split("<")[0]:
            continue
        first = re.match(r"(?:static\s+|mutable\s+|inline\s+)*(\w+)", body)
        if not first or first.group(1) not in types:
            continue
        name = MEMBER_NAME.search(body)
        if name and name.group(1).startswith("On"):
            yield owner, name.group(1), types[first.group(1)]


def collect(src: Path = SRC):
    """Every event under src/richtext: (class, event, kind, header path below src)."""
    headers = sorted((src / "richtext").rglob("*.h"))
    types = event_types(headers)
    found = []
    for header in headers:
        for owner, event, kind in events_of(header, types):
            found.append((owner, event, kind, header.relative_to(src).as_posix()))
    return found


def list_text(events) -> str:
    lines = [
        "// The gate's list: every event of the rich-text controls, their documents, tables, cells'",
        "// editors, style sheet, RTF reading and print helper, one line each, as the headers declare",
        "// it. Generated by scripts/gen_program_events.py from the declarations of TRPProgramEvent,",
        "// TRPNotifyEvent and TRPSpellingThreadEvent under src/richtext: do not edit.",
        "// RP_PROGRAM_EVENT(class, event, header): called through the gate (RPProgramGate.h) only.",
        "// RP_SPELLING_THREAD_EVENT(class, event, header): called on the live spelling's thread.",
    ]
    for owner, event, kind, header in events:
        macro = "RP_PROGRAM_EVENT" if kind == "program" else "RP_SPELLING_THREAD_EVENT"
        lines.append(f"{macro}({owner}, {event}, {header})")
    return "\n".join(lines) + "\n"


def prose(events) -> list[str]:
    """The gate header's words for the list: the events by class, in comment lines of at most
    120 characters."""
    out = [BEGIN]
    by_class = {}
    for owner, event, kind, header in events:
        by_class.setdefault((owner, header), []).append(event + (" (the spelling thread's)" if kind == "thread" else ""))
    for (owner, header), names in by_class.items():
        words = f"- {owner} ({header.rsplit('/', 1)[-1]}): {', '.join(names)}.".split(" ")
        line = "//"
        for word in words:
            if len(line) + 1 + len(word) > 120:
                out.append(line)
                line = "//  "
            line += " " + word
        out.append(line)
    out.append(END)
    return out


def gate_text(events, current: str) -> str:
    lines = current.split("\n")
    if BEGIN not in lines or END not in lines:
        raise SystemExit(f"{GATE}: the marker lines of the gate's list are missing")
    first, last = lines.index(BEGIN), lines.index(END)
    return "\n".join(lines[:first] + prose(events) + lines[last + 1:])


def main(argv: list[str]) -> int:
    check = "--check" in argv[1:]
    events = collect()
    wanted = {LIST: list_text(events), GATE: gate_text(events, GATE.read_text())}
    stale = []
    for path, text in wanted.items():
        if check:
            if not path.is_file() or path.read_text() != text:
                stale.append(path.relative_to(ROOT).as_posix())
        else:
            path.write_text(text)
    for path in stale:
        print(f"{path} differs from what scripts/gen_program_events.py makes of the headers: run it")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
