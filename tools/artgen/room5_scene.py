import json
R = "Floor2/Room5/"
def sprite(s, size, order, **kw):
    d = {"type": "SpriteRenderer", "sprite": "art/" + s, "size": list(size), "sortingOrder": order}
    d.update(kw); return d
def box(size, offset=None, trig=False):
    d = {"type": "BoxCollider", "size": list(size)}
    if offset: d["offset"] = list(offset)
    if trig: d["isTrigger"] = True
    return d
def audio(clip, **kw):
    d = {"type": "AudioSource", "clip": "sounds/" + clip}; d.update(kw); return d
def obj(name, pos=None, comps=(), children=(), active=None, comment=None, **kw):
    o = {"name": name}
    if comment: o["comment"] = comment
    if pos is not None: o["position"] = list(pos)
    if active is not None: o["active"] = active
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

# local coordinates about the room's centre (67, 21.75); the ground's top is at local y -3.25
pot_y = -2.95  # the pot (0.6 high) on the ground
room = obj("Room5", [67, 21.75],
  comment="Room 5 (chapters 15 to 18) about the screen's centre (67, 21.75): the campfire by the hero's start, the pot on the right ground, the key on a ledge by the right wall that only a hero riding the grown tree gets onto, the fire detector above it, the sun dial turning about x 67 and the house on the left ground. The key, the flame and the campfire are children of this root, so that their local places are the room's.",
  comps=[
    {"type": "room5scr", "text": R + "Caption", "fire": R + "Campfire", "home": R + "House",
     "fire1": R + "Flame", "fire2": R + "Detector", "rain": R + "Rain", "nofire": R + "CampfireOut",
     "key": R + "Key", "sunset": R + "Sunset", "gorshok": R + "Pot", "fireXY": [-3.7, -2.85],
     "portalOpen": R + "PortalOpen"},
    audio("button.json"),
  ],
  children=[
    obj("Sunset", [0, 0], [sprite("ui/white.svg", (40, 40), -15, color=[0, 0, 0, 0])],
        comment="The night: darkens the sky (only the sky and the sun lie behind it) as the sun goes down"),
    obj("SunPivot", [0, -3.25], rotation=90, comment="Turned by the dial; noon at 90 degrees",
        children=[obj("Sun", [5, 0], [sprite("story/sun.svg", (1.2, 1.2), -17),
                                       {"type": "CircleCollider", "radius": 0.7, "isTrigger": True},
                                       {"type": "moonAndSun", "sCreak": R + "SunPivot/Sun", "centreX": 67},
                                       audio("stone.json")], rotation=-90)]),
    obj("Caption", [0, 2.9], [{"type": "TextMesh", "text": "", "color": "#f6e7c8", "fontSize": 40,
                               "characterSize": 0.14, "anchor": [0.5, 1], "sortingOrder": 8}]),
    obj("Campfire", [1.3, -2.85], active=False, tag="noJump",
        comment="Rises out of the ground when lit (fireXY); a finger pressed on it takes a flame",
        comps=[sprite("story/campfire.svg", (0.9, 0.8), -1), box((0.9, 0.8), trig=True),
               {"type": "fireScr", "sFire": R + "Campfire", "go": R + "Flame"},
               audio("fire.json", loop=True, playOnAwake=True, volume=0)]),
    obj("CampfireOut", [1.3, -2.85], [sprite("story/campfire_out.svg", (0.9, 0.8), -1)], active=False),
    obj("Flame", [5, -3], [sprite("story/flame.svg", (0.5, 0.7), 12)], active=False,
        comment="Follows the finger that took it; rests hidden at local (5, -3)"),
    obj("Detector", [7.55, 1.9], [sprite("story/detector.svg", (0.7, 0.4), 2)],
        comment="The fire detector on the right wall; a flame within 0.9 of it sets off the alarm"),
    obj("Rain", [0, 0], [sprite("story/rain.svg", (16, 12), 9, tiling=[8, 6]),
                         {"type": "disableScr", "time": 4}], active=False),
    obj("Pot", [3.5, pot_y], 
        comment="Pushed along the right ground between local x -1.5 and 5.4 (its tree's crown then stays clear of the ledge)",
        comps=[sprite("story/pot.svg", (0.9, 0.6), 3),
               {"type": "Rigidbody", "bodyType": "dynamic", "mass": 1, "freezeRotation": True, "friction": 0.6},
               box((0.9, 0.6)),
               {"type": "gorshokScr", "tree1": R + "Pot/Sprout", "tree2": R + "Pot/Tree",
                "y1": 2.7, "y2": 3.2, "y3": 4.0, "minMaxX": [-1.5, 5.4], "sMove": R + "Pot"},
               audio("stone.json", loop=True)],
        children=[
          obj("Sprout", [0, 0.5], [sprite("story/sprout.svg", (0.4, 0.4), 2)], active=False),
          obj("Tree", [0, 2.7], active=False,
              comment="Its origin is the crown's top, where a hero riding it stands",
              children=[obj("Picture", [0, -2.2], [sprite("story/tree.svg", (1.8, 4.4), -1)]),
                        obj("Crown", [0, -0.15], [box((1.6, 0.3))])]),
        ]),
    obj("Ledge", [7.15, 0.5], comment="Under the key: the hero's head meets it from below; only from the tree does he get on top",
        comps=[box((1.7, 0.3)), sprite("story/platform.svg", (1.7, 0.4), 2, tiling=[1.7, 0.4])]),
    obj("Key", [7, 1], comment="The room's key: hangs above the ledge (keyBack puts it back here)",
        comps=[sprite("story/key.svg", (0.9, 0.46), 3),
               {"type": "Rigidbody", "bodyType": "dynamic", "mass": 0.3, "freezeRotation": True,
                "gravityScale": 0, "friction": 0.6},
               box((0.9, 0.46)), {"type": "KeyScr", "isMass": False}]),
    obj("House", [-6.1, -1.75], active=False,
        comment="Shown once the game was hidden; its door (centre x 60.9) lets the hero in with the key",
        comps=[sprite("story/house.svg", (2.8, 3.0), -2)],
        children=[
          obj("DoorArea", [0.4, -0.85], [box((1.0, 1.3), trig=True), {"type": "homeScr", "doit": R + "House/DoorButton"}],
              tag="noJump"),
          obj("DoorButton", [0.4, 0.65], [sprite("story/door_enter.svg", (0.8, 0.8), 12),
                                           {"type": "CircleCollider", "radius": 0.45, "isTrigger": True},
                                           {"type": "doItScr", "id": 0}], active=False, tag="noJump"),
        ]),
    obj("PortalOpen", [0, 0], [audio("door.json")]),
  ])
out = {"comment": "Room 5, chapters 15 to 18, inside floor group 2 (the frame's ground and walls are there too). World units; see the story map's room 5.",
       "objects": [room]}
open("content/scenes/story/room5.json", "w").write(json.dumps(out, indent=1, ensure_ascii=False) + "\n")
