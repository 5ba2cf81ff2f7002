// The draw list merges what drawables emit without knowing their kinds: a drawable of a kind
// the engine has never heard of (made here) is drawn among the sprites and texts by sorting
// order, depth and creation, and among an interface's images and texts in tree order (an
// in-world canvas's among the world's items), only on the objects of its layer, and not when it
// is off or its object inactive. A roster of a kind the engine has never heard of hears of
// every one added and loses them with their scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"

using namespace kf;

namespace {

// Draws a square of colour `id / 10` (red), in the world or on an interface element.
class Marker : public Drawable {
 public:
  explicit Marker(Layer l = Layer::World) : Drawable(l) {}
  int id = 0;
  int sortingOrder = 0;
  bool emit(DrawItem& d) const override {
    d.kind = DrawItem::Kind::Sprite;
    d.size = {1, 1};
    d.color = {id / 10.0f, 0, 0, 1};
    d.sortingOrder = sortingOrder;
    return true;
  }
};
class UiMarker : public Marker {
 public:
  UiMarker() : Marker(Layer::Interface) {}
};

}  // namespace

KF_REGISTER(Marker) {
  c.field("id", &Marker::id);
  c.field("sortingOrder", &Marker::sortingOrder);
}
KF_REGISTER(UiMarker) { c.base<Marker>(); }

namespace {

// Sprites and texts are told apart by their colour's red, as the markers are.
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "S2", "components": [{"type": "SpriteRenderer", "sortingOrder": 2, "color": [0.2, 0, 0, 1]}]},
  {"name": "M1", "components": [{"type": "Marker", "id": 1, "sortingOrder": 1}]},
  {"name": "T1", "components": [
      {"type": "TextMesh", "text": "t", "sortingOrder": 1, "color": [0.3, 0, 0, 1]},
      {"type": "Marker", "id": 4, "sortingOrder": 1}]},
  {"name": "Far", "position": [0, 0, 5], "components": [{"type": "Marker", "id": 5, "sortingOrder": 2}]},
  {"name": "Off", "components": [{"type": "Marker", "id": 9, "enabled": false}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Marker", "id": 9}]},
  {"name": "NotUi", "components": [{"type": "UiMarker", "id": 9}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Image", "components": [{"type": "RectTransform"}, {"type": "UiImage", "color": [0.6, 0, 0, 1]}],
     "children": [{"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "UiMarker", "id": 7}]}]},
    {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "UiText", "text": "u", "color": [0.8, 0, 0, 1]}]},
    {"name": "WorldOnUi", "components": [{"type": "RectTransform"}, {"type": "Marker", "id": 9}]}
  ]}
]})";

std::vector<int> ids(const std::vector<DrawItem>& items) {
  std::vector<int> out;
  for (const DrawItem& d : items) out.push_back(int(d.color.r * 10 + 0.5f));
  return out;
}

TEST(DrawEmitterTest, AnUnknownDrawableIsMergedInOrderOnItsOwnLayer) {
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(kScene, "draw"));
  engine.frame(1.0f / 60);
  DrawList list = engine.drawList();
  // Order 1 by creation (the marker, then the text and the marker on one object, in their
  // order there), then order 2 by depth: the far marker before the nearer sprite.
  EXPECT_EQ(ids(list.world), (std::vector<int>{1, 3, 4, 5, 2}));
  // The canvas in tree order: the image, the marker inside it, the text.
  EXPECT_EQ(ids(list.ui), (std::vector<int>{6, 7, 8}));
  // Where the engine places them: the marker's transform is its object's.
  engine.find("M1")->setPosition(3, -2);
  list = engine.drawList();
  ASSERT_EQ(list.world.size(), 5u);
  EXPECT_FLOAT_EQ(list.world[0].tx, 3);
  EXPECT_FLOAT_EQ(list.world[0].ty, -2);
}

TEST(DrawEmitterTest, AnUnknownInterfaceDrawableInAnInWorldCanvasGoesAmongTheWorldsItems) {
  Engine engine;
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "High", "components": [{"type": "Marker", "id": 3, "sortingOrder": 5}]},
    {"name": "Low", "components": [{"type": "Marker", "id": 1, "sortingOrder": 0}]},
    {"name": "Pad", "components": [{"type": "Canvas", "inWorld": true, "worldOrder": 2},
        {"type": "RectTransform"}], "children": [
      {"name": "Key", "components": [{"type": "RectTransform"}, {"type": "UiMarker", "id": 2}]}]}
  ]})",
                                       "pad"));
  engine.frame(1.0f / 60);
  DrawList list = engine.drawList();
  EXPECT_EQ(ids(list.world), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(list.ui.empty());
}

TEST(DrawEmitterTest, AModulesRosterHearsOfItsKindAndLosesThemWithTheirScene) {
  Engine engine;
  Roster<Marker> markers;  // UiMarker is a Marker too
  engine.addRoster(markers);
  ASSERT_TRUE(engine.loadSceneFromJson(kScene, "draw"));
  std::vector<int> heard;
  for (Marker* m : markers) heard.push_back(m->id);
  EXPECT_EQ(heard, (std::vector<int>{1, 4, 5, 9, 9, 9, 7, 9}));
  // One made by code is heard of too.
  engine.find("M1")->add<Marker>()->id = 2;
  EXPECT_EQ(markers.size(), 9u);
  EXPECT_EQ(markers.items().back()->id, 2);
  // A replacing load takes them all away, and the new scene's come in.
  ASSERT_TRUE(engine.loadSceneFromJson(R"({"objects": [{"name": "A", "components": [
      {"type": "Marker", "id": 3}]}]})",
                                       "next"));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->id, 3);
  // Destroyed, it goes at the frame's end.
  engine.destroy(engine.find("A"));
  engine.frame(1.0f / 60);
  EXPECT_EQ(markers.size(), 0u);
  // Taken off, the roster hears nothing more.
  engine.removeRoster(markers);
  ASSERT_TRUE(engine.loadSceneFromJson(kScene, "again"));
  EXPECT_EQ(markers.size(), 0u);
}

}  // namespace
