#!/usr/bin/env python3
"""scripts/bench.py's reading of benchmark output, its verdicts and its edit of the performance doc."""
import importlib.util
import pathlib
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("bench_script", HERE / "bench.py")
bench = importlib.util.module_from_spec(spec)
spec.loader.exec_module(bench)


class BenchScript(unittest.TestCase):
    def test_only_whole_ratio_lines_are_read(self):
        out = "\n".join([
            "BM_DestroyOne/1000      0.313 us        0.310 us   2266121",
            "ratio destroy_one_20k_over_1k 1.82 aim <=1.3",
            "  ratio padded 1.2e+03 aim >=1000  ",
            "ratio no_aim 95.4 aim -",
            "ratio missing_aim 3.0",
            "a ratio inside a sentence 2 aim <=3",
        ])
        self.assertEqual(bench.parse_ratio_lines(out), [
            ("destroy_one_20k_over_1k", 1.82, "<=1.3"),
            ("padded", 1200.0, ">=1000"),
            ("no_aim", 95.4, "-"),
        ])

    def test_verdicts_follow_the_aim_direction_and_bound(self):
        cases = [
            (1.3, "<=1.3", "met"),
            (1.31, "<=1.3", "not met"),
            (1000, ">=1000", "met"),
            (999.9, ">=1000", "not met"),
            (0.05, "<=0.1", "met"),
            (95.4, "-", ""),
        ]
        for value, aim, verdict in cases:
            with self.subTest(value=value, aim=aim):
                self.assertEqual(bench.met(value, aim), verdict)

    def test_the_table_goes_between_the_markers_and_nothing_else_changes(self):
        with tempfile.TemporaryDirectory() as tmp:
            doc = pathlib.Path(tmp) / "performance.md"
            before = "# Performance\nintro\n"
            after = "\n## Notes\nkept\n"
            doc.write_text(before + bench.BEGIN_MARK + "\nold table\n" + bench.END_MARK + after)
            text = bench.table([("a", 1.5, "<=2"), ("b", 1234.4, ">=1000"), ("c", 3.0, "-")])
            bench.write_doc(text, doc)
            written = doc.read_text()
            self.assertEqual(written, before + bench.BEGIN_MARK + "\n" + text + bench.END_MARK + after)
            self.assertIn("| `a` | 1.5 | ≤ 2 | met |", written)
            self.assertIn("| `b` | 1234 | ≥ 1000 | met |", written)
            self.assertIn("| `c` | 3 | — |  |", written)
            self.assertNotIn("old table", written)

    def test_a_doc_without_markers_is_refused_and_left_alone(self):
        with tempfile.TemporaryDirectory() as tmp:
            doc = pathlib.Path(tmp) / "performance.md"
            doc.write_text("# Performance\n")
            with self.assertRaises(RuntimeError):
                bench.write_doc("| x |\n", doc)
            self.assertEqual(doc.read_text(), "# Performance\n")


if __name__ == "__main__":
    unittest.main()
