#!/usr/bin/env python3
"""Tests of check_program_events.py and of the generator of the gate's list on small source
trees built in a temporary folder."""
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_program_events  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = check_program_events.generator(ROOT)

GATE_HEAD = "// The gate.\n" + GEN.BEGIN + "\n" + GEN.END + "\n#pragma once\n"


class ProgramEventsCheckTest(unittest.TestCase):
    def tree(self, files: dict[str, str]) -> pathlib.Path:
        """A repository with the generator and the given files, the list and the gate's words
        made from its headers."""
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (root / "scripts").mkdir()
        shutil.copy(ROOT / "scripts/gen_program_events.py", root / "scripts")
        files = {"src/richtext/layout/view/RPProgramGate.h": GATE_HEAD, **files}
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        events = GEN.collect(root / "src")
        (root / "src/richtext/layout/view/RPProgramEvents.inc").write_text(GEN.list_text(events))
        gate = root / "src/richtext/layout/view/RPProgramGate.h"
        gate.write_text(GEN.gate_text(events, gate.read_text()))
        return root

    def test_events_of_the_handler_type_and_its_aliases_make_the_list(self):
        root = self.tree({"src/richtext/Pane.h": (
            "using TMouse = TRPProgramEvent<void(int x)>;\n"
            "class TPane {\n public:\n  TRPProgramEvent<void(TPane* s)> OnPaint;\n"
            "  TRPNotifyEvent OnSelect;  // told\n  TMouse OnMouseDown;\n"
            "  TRPSpellingThreadEvent<void(int)> OnSpell;\n"
            "  void Paint() { TRPProgramEvent<void()> OnLocal; }\n  int OnCount = 0;\n};\n")})
        self.assertEqual([(owner, event, kind) for owner, event, kind, _ in GEN.collect(root / "src")],
                         [("TPane", "OnPaint", "program"), ("TPane", "OnSelect", "program"),
                          ("TPane", "OnMouseDown", "program"), ("TPane", "OnSpell", "thread")])

    def test_an_event_declared_as_a_plain_function_is_a_fault(self):
        root = self.tree({"src/richtext/Pane.h": (
            "using TOld = std::function<void(int)>;\n"
            "class TPane {\n  std::function<void(TPane*)> OnPaint;\n  TNotifyEvent OnSelect;\n"
            "  TOld OnOld;\n  std::function<void(bool)> ChangeHook;\n};\n")})
        faults = check_program_events.events_outside_the_type(GEN, root / "src")
        self.assertEqual([f.split(" is declared")[0] for f in faults],
                         ["richtext/Pane.h: TPane::OnPaint", "richtext/Pane.h: TPane::OnSelect",
                          "richtext/Pane.h: TPane::OnOld"])

    def test_an_answer_cast_to_void_is_a_fault(self):
        root = self.tree({"src/richtext/Step.cpp": (
            "void Step() {\n  (void)TRPProgramGate::Ask(c, call);\n"
            "  static_cast<void>(AskThroughTheGate(d, call));\n"
            "  if (!TRPProgramGate::Ask(c, call)) return;  // (void)TRPProgramGate:: in words\n}\n")})
        self.assertEqual(check_program_events.dropped_answers(root / "src"),
                         ["richtext/Step.cpp:2: the gate's answer is thrown away",
                          "richtext/Step.cpp:3: the gate's answer is thrown away"])

    def test_an_event_without_a_row_of_the_table_is_a_fault(self):
        root = self.tree({
            "src/richtext/Pane.h": "class TPane {\n  TRPNotifyEvent OnSelect;\n  TRPNotifyEvent OnCopy;\n};\n",
            "src/richtext/Table.h": "class TRPTableItemInfo {\n  TRPNotifyEvent OnCellEndEdit;\n};\n",
            check_program_events.TABLE: ('    RP_EVENT_ROW("TPane", OnSelect, AtRoot, b.Pane, nullptr, Click),\n'
                                         "    RP_EVENT_ROW_OF_TABLES(OnCellEndEdit, InCellPlace, nullptr, Click),\n"),
        })
        self.assertEqual(check_program_events.faults(root),
                         [f"{check_program_events.TABLE}: no row for TPane::OnCopy (richtext/Pane.h)"])

    def test_a_list_or_words_out_of_date_are_faults(self):
        root = self.tree({"src/richtext/Pane.h": "class TPane {\n  TRPNotifyEvent OnSelect;\n};\n",
                          check_program_events.TABLE: 'RP_EVENT_ROW("TPane", OnSelect, 1, b, nullptr, Click),\n'})
        self.assertEqual(check_program_events.faults(root), [])
        (root / "src/richtext/Pane.h").write_text(
            "class TPane {\n  TRPNotifyEvent OnSelect;\n  TRPNotifyEvent OnCopy;\n};\n")
        faults = check_program_events.faults(root)
        self.assertTrue(faults[0].startswith("src/richtext/layout/view/RPProgramEvents.inc differs"), faults)
        self.assertTrue(faults[1].startswith("the list of events in src/richtext/layout/view/RPProgramGate.h"), faults)

    def test_the_real_tree_keeps_every_rule(self):
        self.assertEqual(check_program_events.faults(ROOT), [])


if __name__ == "__main__":
    unittest.main()
