#!/usr/bin/python3
"""Makes every picture of the game's content from the sources in this folder.

The pictures under content/art and content/icon.svg are all made here, none by hand in content/:
  gen.py, room5.py   draw most of them (and content/art/index.json, the list of pictures);
  words.json         the menu's word buttons: the words' outlines (tools/wordart.py writes them
                     from the font) laid over the plain button gen.py draws;
  drawn/             the pictures drawn by hand, copied as they are once they pass a few checks
                     (an <svg> root with its size and viewBox, no <text>, which the game's SVG
                     reader cannot draw); drawn/index.json holds their entries of the list.

Usage:
  make_art.py [CONTENT]            make them into CONTENT (default: the repository's content/)
  make_art.py --check CONTENT WORK make them into WORK (emptied first) and compare them with
                                   CONTENT's, writing nothing there: exits 1 naming each picture
                                   that differs, that no source makes, or that is made but missing
"""
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # the check runs on a source tree it must leave as it is
HERE = os.path.dirname(os.path.abspath(__file__))
REPO_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
DRAWN = os.path.join(HERE, "drawn")
sys.path.insert(0, HERE)
from svg import NIGHT  # noqa: E402


class ArtError(Exception):
    pass


def draw(script, art):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    subprocess.run([sys.executable, os.path.join(HERE, script), art], check=True, env=env,
                   stdout=subprocess.DEVNULL)


def word_buttons(art):
    """Each word of words.json over the plain button, just before its closing tag."""
    with open(os.path.join(HERE, "words.json"), encoding="utf-8") as f:
        words = json.load(f)
    with open(os.path.join(art, "menu", "btn_plain.svg"), encoding="utf-8") as f:
        head, tail = f.read().rsplit("</svg>", 1)
    for stem, d in sorted(words.items()):
        out = head + '<path fill="%s" d="%s"/>\n</svg>%s' % (NIGHT, d, tail)
        with open(os.path.join(art, "menu", stem + ".svg"), "w", encoding="utf-8") as f:
            f.write(out)
    return len(words)


def check_drawn(rel, full, entry):
    try:
        root = ET.parse(full).getroot()
    except ET.ParseError as e:
        raise ArtError("drawn/%s: not well-formed: %s" % (rel, e))
    svg = "{http://www.w3.org/2000/svg}"
    if root.tag != svg + "svg":
        raise ArtError("drawn/%s: the root is <%s>, not an <svg> of %s" % (rel, root.tag, svg[1:-1]))
    for a in ("width", "height", "viewBox"):
        if a not in root.attrib:
            raise ArtError("drawn/%s: the <svg> has no %s" % (rel, a))
    if root.find(".//%stext" % svg) is not None:
        raise ArtError("drawn/%s: holds <text>, which the game cannot draw (tools/wordart.py makes "
                       "outlines of words)" % rel)
    if entry is not None:
        px = [round(float(root.attrib["width"])), round(float(root.attrib["height"]))]
        if entry.get("px") != px:
            raise ArtError("drawn/index.json: %s has px %s, the picture is %s" %
                           (entry["path"], entry.get("px"), px))


def copy_drawn(content):
    with open(os.path.join(DRAWN, "index.json"), encoding="utf-8") as f:
        entries = json.load(f)
    by_path = {e["path"]: e for e in entries.values()}
    found = set()
    for dirpath, _, files in os.walk(DRAWN):
        for name in sorted(files):
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, DRAWN)
            if rel == "index.json":
                continue
            if not name.endswith(".svg"):
                raise ArtError("drawn/%s: not a picture (only .svg files belong here)" % rel)
            in_art = rel.startswith("art" + os.sep)
            art_rel = rel[4:] if in_art else None
            if in_art:
                if art_rel not in by_path:
                    raise ArtError("drawn/%s: has no entry in drawn/index.json" % rel)
                found.add(art_rel)
            check_drawn(rel, full, by_path.get(art_rel))
            out = os.path.join(content, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            shutil.copyfile(full, out)
    for path in sorted(set(by_path) - found):
        raise ArtError("drawn/index.json: lists %s, which drawn/art does not hold" % path)
    return entries, len(found)


def write_index(art, drawn_entries):
    """The list gen.py and room5.py wrote, with the drawn pictures' entries, as they write it."""
    path = os.path.join(art, "index.json")
    with open(path, encoding="utf-8") as f:
        idx = json.load(f)
    for key in drawn_entries:
        if key in idx["pictures"]:
            raise ArtError("drawn/index.json: %s is drawn by gen.py or room5.py too" % key)
    idx["pictures"].update(drawn_entries)
    items = sorted(idx["pictures"].items())
    lines = ['{', ' "scale": %s,' % json.dumps(idx["scale"], ensure_ascii=False), ' "pictures": {']
    for i, (k, v) in enumerate(items):
        lines.append('  %s: %s%s' % (json.dumps(k), json.dumps(v, ensure_ascii=False),
                                     "," if i + 1 < len(items) else ""))
    lines += [' }', '}']
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    missing = [v["path"] for _, v in items if not os.path.exists(os.path.join(art, v["path"]))]
    if missing:
        raise ArtError("index.json lists pictures nothing makes: " + ", ".join(missing))
    return len(items)


def make(content):
    art = os.path.join(content, "art")
    draw("gen.py", art)
    draw("room5.py", art)
    words = word_buttons(art)
    drawn, count = copy_drawn(content)
    listed = write_index(art, drawn)
    print("%d pictures in %s (%d word buttons, %d drawn by hand)" % (listed, art, words, count))


def pictures(content):
    """The files that are pictures of the game: everything under art/, and the icon."""
    out = set()
    art = os.path.join(content, "art")
    for dirpath, _, files in os.walk(art):
        for name in files:
            out.add(os.path.relpath(os.path.join(dirpath, name), content))
    if os.path.exists(os.path.join(content, "icon.svg")):
        out.add("icon.svg")
    return out


def check(content, work):
    content, work = os.path.abspath(content), os.path.abspath(work)
    if os.path.commonpath([content, work]) == content:
        raise ArtError("the check makes its pictures outside the content it compares: %s" % work)
    shutil.rmtree(work, ignore_errors=True)
    make(work)
    committed, made = pictures(content), pictures(work)
    faults = []
    for rel in sorted(committed | made):
        if rel not in made:
            faults.append("%s: committed, but no source makes it" % rel)
        elif rel not in committed:
            faults.append("%s: made, but not committed" % rel)
        elif not filecmp.cmp(os.path.join(content, rel), os.path.join(work, rel), shallow=False):
            faults.append("%s: differs from what the sources make" % rel)
    for f in faults:
        print(f)
    if faults:
        print("%d of %d files are not what tools/artgen makes: change the source in tools/artgen "
              "and run `make art`" % (len(faults), len(committed | made)))
        return 1
    print("all %d files (the pictures and their list) are what tools/artgen makes" % len(committed))
    return 0


def main(argv):
    try:
        if len(argv) > 1 and argv[1] == "--check":
            if len(argv) != 4:
                raise ArtError("usage: make_art.py --check CONTENT WORK")
            return check(argv[2], argv[3])
        if len(argv) > 2:
            raise ArtError("usage: make_art.py [CONTENT]")
        make(argv[1] if len(argv) > 1 else REPO_CONTENT)
        return 0
    except ArtError as e:
        print("make_art.py: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
