#!/usr/bin/env python3
"""The layering check on small sample trees made here, and on the real tree."""
import pathlib
import runpy
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE / "check-layering.py"


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class LayeringCheck(unittest.TestCase):
    def check_sample(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            return run_check(root)

    def test_wrong_way_includes_fail_naming_the_file_and_line(self):
        cases = [
            ("engine/core/World.cpp", '#include "game/core/GameControl.hpp"', "engine may not include game"),
            ("engine/ui/Text.hpp", '#include "app/Runner.hpp"', "engine may not include app"),
            ("game/core/Level.cpp", '#include "app/Summary.hpp"', "game may not include app"),
            ("engine/core/Scene.cpp", '#include "engine/io/SceneIO.hpp"', "engine/core may not include engine/io"),
            ("engine/Math.hpp", '#include "engine/core/Time.hpp"', "engine/(root) may not include engine/core"),
            ("engine/render/Mesh.cpp", '#include "engine/audio/Audio.hpp"', "may not include engine/audio"),
            ("engine/magic/Spell.cpp", '#include "engine/Log.hpp"', "'magic' has no place"),
            ("game/units/Unit.cpp", '#include "game/ui/UIHUD.hpp"', "game/units may not include game/ui"),
            ("game/core/Rsc.hpp", '#include "game/units/Unit.hpp"', "game/core may not include game/units"),
            ("game/waves/Wave.hpp", '#include "game/building/TowerManager.hpp"', "game/waves may not include game/building"),
            ("game/core/Level.cpp", '#include "game/waves/SpawnManager.hpp"', "game/core may not include game/waves"),
            ("game/frontend/Menu.cpp", '#include "game/core/Zelvorn.hpp"', "'frontend' has no place"),
        ]
        for source, line, why in cases:
            with self.subTest(source=source):
                r = self.check_sample({source: "// sample\n" + line + "\n"})
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(source + ":2:", r.stderr)
                self.assertIn(why, r.stderr)

    def test_downward_and_outside_includes_pass(self):
        r = self.check_sample({
            "engine/core/World.cpp": '#include "engine/core/Scene.hpp"\n#include "engine/Log.hpp"\n#include <vector>\n',
            "engine/runtime/EngineStatics.cpp": '#include "engine/ui/Interface.hpp"\n#include "engine/io/Files.hpp"\n',
            "engine/core/GameObject.hpp": '#include "engine/io/Serialize.hpp"\n',
            "game/core/Level.cpp": '#include "engine/core/World.hpp"\n#include "game/core/Rsc.hpp"\n',
            "game/menu/Stars.cpp": '#include "game/saves/TowerSaveManager.hpp"\n#include "game/util/SceneInstance.hpp"\n',
            "game/core/GameControl.cpp": '#include "game/waves/SpawnManager.hpp"\n',
            "game/units/UnitStats.cpp": '#include "game/building/TowerManager.hpp"\n',
            "app/Runner.cpp": '#include "game/GameComponents.hpp"\n#include "engine/platform/Window.hpp"\n',
        })
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")

    def test_the_architecture_document_draws_the_checked_order(self):
        orders = runpy.run_path(str(CHECK), run_name="check_layering")["ORDER"]
        doc = (HERE.parent / "docs" / "architecture.md").read_text()
        for order in orders.values():
            self.assertIn(order.replace("root", "root helpers", 1) if order.startswith("root") else order, doc)

    def test_the_real_tree_keeps_its_layers(self):
        r = run_check(HERE.parent / "src")
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()
