#!/usr/bin/env python3
"""Checks check_layers.py on a small project: clean, an upward include, a same-folder include
that reaches up, a table that differs from CMakeLists.txt."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))

TABLE = """# Conventions

| layer | folders under `src/` | CMake target | may include |
|---|---|---|---|
| base | `platform/core/math` | `vlm_base` | — |
| core | `platform/core` | `vlm_core` | base |
| ui | `platform/ui` | `vlm_ui` | core |
"""
CMAKE = """cricket_layer(base DIRS platform/core/math)
cricket_layer(core DIRS platform/core DEPS base)
cricket_layer(ui DIRS platform/ui
  DEPS core)
"""


def write(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run(files):
    base = {"CONVENTIONS.md": TABLE, "CMakeLists.txt": CMAKE,
            "src/platform/core/math/v.h": "#pragma once\n",
            "src/platform/core/o.h": '#include "platform/core/math/v.h"\n',
            "src/platform/ui/c.cpp": '#include "platform/core/o.h"\n#include "c.h"\n',
            "src/platform/ui/c.h": "#pragma once\n"}
    base.update(files)
    with tempfile.TemporaryDirectory(prefix="layers-") as root:
        write(root, base)
        r = subprocess.run([sys.executable, os.path.join(here, "check_layers.py"), root],
                           capture_output=True, text=True)
    return r.returncode, r.stdout


cases = [
    ("clean", {}, 0, None),
    ("upward include", {"src/platform/core/math/w.h": '#include "platform/core/o.h"\n'}, 1,
     "src/platform/core/math/w.h:1: base includes platform/core/o.h (core)"),
    ("two layers up", {"src/platform/core/math/w.cpp": '  #  include "platform/ui/c.h"\n'}, 1,
     "base includes platform/ui/c.h (ui)"),
    ("table and build differ", {"CMakeLists.txt": CMAKE.replace("DEPS core", "DEPS base")}, 1,
     "CMakeLists.txt: layer ui differs from the table"),
    ("layer missing from the table", {"CMakeLists.txt": CMAKE + "cricket_layer(app DIRS app)\n"}, 1,
     "layer app of CMakeLists.txt is not in the table"),
]
failed = 0
for name, files, code, line in cases:
    got, out = run(files)
    if got != code or (line and line not in out):
        failed += 1
        print(f"check_layers_test: {name}: exit {got}, expected {code}; output:\n{out}")
print(f"check_layers_test: {len(cases) - failed} of {len(cases)} cases passed")
sys.exit(1 if failed else 0)
