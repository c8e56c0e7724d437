#!/usr/bin/env python3
"""Tests of check_readme_code.py on small trees."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_readme_code  # noqa: E402

SOURCE = "int main() {\n  return 0;\n}\n"


class ReadmeCodeCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (self.root / "example").mkdir()
        (self.root / "example" / "Main.cpp").write_text(SOURCE)

    def readme(self, text: str) -> list[str]:
        (self.root / "README.md").write_text(text)
        return check_readme_code.problems(self.root)

    def test_a_block_that_is_the_file_passes(self):
        text = "Intro.\n\n<!-- whole file: example/Main.cpp -->\n```cpp\n" + SOURCE + "```\n\nMore.\n"
        self.assertEqual(self.readme(text), [])
        self.assertEqual(check_readme_code.main(["check_readme_code.py", str(self.root)]), 0)

    def test_a_changed_line_is_named(self):
        text = "<!-- whole file: example/Main.cpp -->\n```cpp\nint main() {\n  return 1;\n}\n```\n"
        self.assertEqual(self.readme(text), [
            "example/Main.cpp: the README's block differs (line 2: README '  return 1;', file '  return 0;')"])

    def test_a_missing_line_a_missing_file_and_a_marker_without_a_block(self):
        text = ("<!-- whole file: example/Main.cpp -->\n```cpp\nint main() {\n  return 0;\n```\n"
                "<!-- whole file: example/Gone.cpp -->\n```cpp\n```\n"
                "<!-- whole file: example/Main.cpp -->\nno block\n")
        self.assertEqual(self.readme(text), [
            "example/Main.cpp: the README's block differs (the README has 2 lines, the file 3)",
            "example/Gone.cpp: no such file",
            "example/Main.cpp: no fenced block after its marker"])

    def test_a_readme_without_a_marked_block_fails(self):
        self.assertEqual(self.readme("```cpp\n" + SOURCE + "```\n"),
                         ["README.md marks no code block as a file of the tree"])


if __name__ == "__main__":
    unittest.main()
