#!/usr/bin/env python3
"""Checks that the sources a library compiles in unity units can share a unit.

A library's sources are compiled eight to a unit (cmake/QfTargets.cmake), and which
eight share one changes whenever a source is added. So, among all the sources of a
library that go into its units:

1. No two keep the same name to themselves (in an anonymous namespace, or static):
   in one unit the second would clash with the first, or a call meant for one would
   reach the other.
2. None keeps to itself a name that a header of the tree declares in the global
   namespace: in one unit it would hide the header's name from the sources after it.
3. None says `using namespace` at file scope: in one unit the directive would reach the
   sources after it too.

A source that must do so goes in the APART list of its qf_add_library, which compiles
it on its own.

Usage: check_unity_names.py <build-folder> <src-folder>
The units are read from the build folder (CMake writes them and the compile commands
that name them when it configures), the headers from the source folder. Names come from Universal Ctags (Debian's package
universal-ctags). Prints each violation; exits 1 if any, 2 on a usage error or when
ctags is missing.
"""
import collections
import json
import pathlib
import re
import shutil
import subprocess
import sys

UNIT_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
USING_NAMESPACE = re.compile(r"^using\s+namespace\s+([\w:]+)\s*;", re.M)
# What a source can keep to itself; members, locals and the like belong to something else.
LOCAL_KINDS = {"function", "variable", "struct", "class", "union", "enum", "typedef"}


def library_sources(build: pathlib.Path) -> dict[str, list[pathlib.Path]]:
    """The sources of each library's unity units, by the library's target: the units the
    build compiles (compile_commands.json), not every unit file an earlier configuration
    left in the folder."""
    libraries: dict[str, list[pathlib.Path]] = collections.defaultdict(list)
    src = (build / "src").resolve()
    for command in json.loads((build / "compile_commands.json").read_text()):
        unit = pathlib.Path(command["file"])
        if unit.parent.name != "Unity" or src not in unit.parents:
            continue
        target = unit.parent.parent.name.removesuffix(".dir")
        for source in UNIT_INCLUDE.findall(unit.read_text()):
            libraries[target].append(pathlib.Path(source))
    return libraries


def ctags(files: list[pathlib.Path]) -> list[dict]:
    if not files:
        return []
    command = ["ctags", "--language-force=C++", "--kinds-C++=+p", "--fields=+ZKSt", "--extras=-q",
               "--output-format=json", "-f", "-"] + [str(f) for f in files]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return [tag for tag in map(json.loads, out.splitlines()) if tag.get("_type") == "tag"]


def local_scope(tag: dict) -> str | None:
    """The named scope around an anonymous namespace or a static definition that holds the
    tag ("" for the global namespace), or None when the tag is not kept to its file."""
    if tag["kind"] not in LOCAL_KINDS:
        return None
    scope = tag.get("scope", "")
    parts = scope.split("::") if scope else []
    if parts and parts[-1].startswith("__anon"):
        return "::".join(parts[:-1])
    if tag.get("file") and not parts:
        return ""
    return None


def global_header_names(src: pathlib.Path) -> set[str]:
    """Names the tree's headers declare in the global namespace."""
    return {tag["name"] for tag in ctags(sorted(src.rglob("*.h")))
            if "scope" not in tag and tag["kind"] in LOCAL_KINDS | {"prototype"}}


def violations(build: pathlib.Path, src: pathlib.Path) -> list[str]:
    public = global_header_names(src)
    found = []
    for library, sources in sorted(library_sources(build).items()):
        owners: dict[tuple[str, str], dict[pathlib.Path, str]] = collections.defaultdict(dict)
        for tag in ctags(sources):
            scope = local_scope(tag)
            if scope is None:
                continue
            owners[(scope, tag["name"])].setdefault(pathlib.Path(tag["path"]), (tag["kind"], tag.get("typeref")))
        for (scope, name), by_file in sorted(owners.items()):
            shown = f"{scope}::{name}" if scope else name
            files = sorted(by_file)
            # The same alias of the same type may be declared twice.
            kinds = set(by_file.values())
            same_alias = len(kinds) == 1 and next(iter(kinds))[0] == "typedef"
            if len(files) > 1 and not same_alias:
                found.append(f"{library}: {shown} is kept to itself by " + ", ".join(f.name for f in files))
            if not scope and name in public:
                for f in files:
                    found.append(f"{library}: {f.name} keeps to itself {name}, which a header declares")
        for source in sources:
            for directive in USING_NAMESPACE.findall(source.read_text()):
                found.append(f"{library}: {source.name} says using namespace {directive} at file scope")
    return found


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("ctags") is None:
        print("ctags is missing: install the Debian package universal-ctags (scripts/setup.sh)")
        return 2
    found = violations(pathlib.Path(argv[1]), pathlib.Path(argv[2]))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
