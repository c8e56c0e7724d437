#!/usr/bin/env python3
"""Tests of check_unity_names.py on small trees and build folders made in a temporary folder."""
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_unity_names  # noqa: E402


class UnityNamesCheckTest(unittest.TestCase):
    def check(self, sources: dict[str, str], units: list[list[str]], headers: dict[str, str] | None = None,
              stale: list[str] | None = None) -> list[str]:
        """The violations of a library whose units hold the named sources; `stale` is a unit
        file that the compile commands no longer name."""
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        src, build = root / "src", root / "build"
        for name, text in {**sources, **(headers or {})}.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        unit_dir = build / "src" / "lib" / "CMakeFiles" / "qf_lib.dir" / "Unity"
        unit_dir.mkdir(parents=True)
        commands = []
        for index, names in enumerate(units + ([stale] if stale else [])):
            unit = unit_dir / f"unity_{index}_cxx.cxx"
            unit.write_text("".join(f'#include "{src / name}"\n' for name in names))
            if index < len(units):
                commands.append({"directory": str(build), "file": str(unit), "command": "c++ -c"})
        (build / "compile_commands.json").write_text(json.dumps(commands))
        return check_unity_names.violations(build, src)

    def test_a_name_two_sources_keep_to_themselves_fails_in_any_two_units(self):
        sources = {"lib/A.cpp": "namespace {\nbool IsBlank(char c) { return c == ' '; }\n}  // namespace\n",
                   "lib/B.cpp": "static bool IsBlank(wchar_t c) { return c == L' '; }\n"}
        expected = ["qf_lib: IsBlank is kept to itself by A.cpp, B.cpp"]
        self.assertEqual(self.check(sources, [["lib/A.cpp", "lib/B.cpp"]]), expected)
        self.assertEqual(self.check(sources, [["lib/A.cpp"], ["lib/B.cpp"]]), expected)

    def test_a_source_compiled_apart_or_a_stale_unit_takes_no_part(self):
        sources = {"lib/A.cpp": "namespace {\nint Count = 1;\n}  // namespace\n",
                   "lib/B.cpp": "namespace {\nint Count = 2;\n}  // namespace\n"}
        self.assertEqual(self.check(sources, [["lib/A.cpp"]], stale=["lib/A.cpp", "lib/B.cpp"]), [])

    def test_names_of_other_scopes_and_the_same_alias_twice_pass(self):
        sources = {"lib/A.cpp": "namespace {\nusing K = int;\nstruct TA { int Size; };\n}  // namespace\n"
                                "int Shared() { return 1; }\n",
                   "lib/B.cpp": "namespace {\nusing K = int;\nstruct TB { int Size; };\n"
                                "int Helper() { int Size = 0; return Size; }\n}  // namespace\n"}
        self.assertEqual(self.check(sources, [["lib/A.cpp", "lib/B.cpp"]]), [])

    def test_a_local_name_in_one_named_namespace_twice_fails(self):
        sources = {"lib/A.cpp": "namespace ar {\nnamespace {\nint Limit = 1;\n}  // namespace\n}  // namespace ar\n",
                   "lib/B.cpp": "namespace ar {\nnamespace {\nint Limit = 2;\n}  // namespace\n}  // namespace ar\n"}
        self.assertEqual(self.check(sources, [["lib/A.cpp", "lib/B.cpp"]]),
                         ["qf_lib: ar::Limit is kept to itself by A.cpp, B.cpp"])

    def test_a_local_name_that_hides_a_header_s_fails(self):
        headers = {"base/Surrogates.h": "inline unsigned CodePointAt(const char16_t* text, int length, int i);\n"}
        sources = {"lib/A.cpp": "namespace {\nunsigned CodePointAt(const char16_t* p, int& units) { return *p + units; }\n"
                                "}  // namespace\n"}
        self.assertEqual(self.check(sources, [["lib/A.cpp"]], headers),
                         ["qf_lib: A.cpp keeps to itself CodePointAt, which a header declares"])

    def test_a_using_directive_at_file_scope_fails(self):
        sources = {"lib/A.cpp": "namespace ArTar {\nint Block = 512;\n}\nusing namespace ArTar;\n"}
        self.assertEqual(self.check(sources, [["lib/A.cpp"]]),
                         ["qf_lib: A.cpp says using namespace ArTar at file scope"])


if __name__ == "__main__":
    unittest.main()
