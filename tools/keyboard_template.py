#!/usr/bin/python3
"""Writes content/templates/keyboard.json: the on-screen keyboard with an English and a Russian
board. Each key's place among its board's children is its id (KeyboardScene.downButton)."""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")

ROWS = {
    "Board": ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"],
    "BoardRus": ["ЙЦУКЕНГШЩЗХЪ", "ФЫВАПРОЛДЖЭ", "ЯЧСМИТЬБЮЁ"],
}
KEY_W, KEY_H, PITCH_X, PITCH_Y, TOP = 104, 88, 114, 100, -62
BOARD_W, BOARD_H = 1480, 326


def key(i, ch, x, y):
    return {
        "name": "Key%d" % i, "position": [x, y], "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [KEY_W, KEY_H]},
            {"type": "UiImage", "sprite": "art/ui/key.svg"},
            {"type": "Button", "pressedColor": [0.75, 0.75, 0.85, 1]},
            {"type": "PointerEvents",
             "onDown": [{"target": "Keyboard", "call": "KeyboardScene.downButton", "arg": i}],
             "onUp": [{"target": "Keyboard", "call": "KeyboardScene.upButton"}]},
        ], "children": [
            {"name": "Label", "position": [0, 4], "components": [
                {"type": "RectTransform", "size": [KEY_W, KEY_H]},
                {"type": "UiText", "text": ch, "fontSize": 50, "color": "#f6e7c8", "bold": True,
                 "raycastTarget": False},
            ]},
        ]}


def board(name, rows, active):
    keys = []
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            x = round((c - (len(row) - 1) / 2) * PITCH_X, 1)
            keys.append(key(len(keys), ch, x, TOP - r * PITCH_Y))
    return {
        "name": name, "active": active, "position": [0, 0],
        "comment": "Rests with its top on the screen's bottom edge; slides %d up" % BOARD_H,
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
             "size": [BOARD_W, BOARD_H]},
            {"type": "UiImage", "sprite": "art/ui/panel.svg", "sliced": True},
        ], "children": keys}


def main():
    doc = {
        "comment": "The on-screen keyboard, one copy made by the first shell scene and kept from then on (tools/keyboard_template.py writes this file). Drawn over the pad, under the pause scene.",
        "objects": [{
            "name": "Keyboard", "components": [
                {"type": "Canvas", "sortingOrder": 20},
                {"type": "RectTransform"},
                {"type": "KeyboardScene", "board": "Keyboard/Board", "boardRus": "Keyboard/BoardRus",
                 "speed": 15},
            ], "children": [board("Board", ROWS["Board"], True), board("BoardRus", ROWS["BoardRus"], False)]}]}
    out = os.path.join(ROOT, "templates", "keyboard.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # One key a line: the boards' keys are what one reads and edits here.
    one = lambda v: json.dumps(v, ensure_ascii=False)
    kb = doc["objects"][0]
    lines = ['{', '  "comment": %s,' % one(doc["comment"]), '  "objects": [',
             '    {"name": "Keyboard", "components": [']
    lines += ['        %s%s' % (one(c), "," if i + 1 < len(kb["components"]) else "")
              for i, c in enumerate(kb["components"])]
    lines.append('      ], "children": [')
    for b, bd in enumerate(kb["children"]):
        head = {k: v for k, v in bd.items() if k != "children"}
        lines.append('        %s, "children": [' % one(head)[:-1])
        lines += ['          %s%s' % (one(k), "," if i + 1 < len(bd["children"]) else "")
                  for i, k in enumerate(bd["children"])]
        lines.append('        ]}%s' % ("," if b + 1 < len(kb["children"]) else ""))
    lines += ['      ]}', '  ]', '}']
    text = "\n".join(lines) + "\n"
    assert json.loads(text) == doc
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
