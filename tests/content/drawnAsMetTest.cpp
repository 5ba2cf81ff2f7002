// What the shipped scenes (the story, every level, the bonus world) draw is what the hero meets:
// each killer's trigger lies inside the pictures of its object, of the object's children or of its
// parent; and a floor button, drawn on the floor, has no solid of its own to stand in his way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MyConst.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "tests/core/GameFixture.h"

namespace {

// An axis-aligned world box that grows point by point. It starts inside out, so the first point
// added sets all four sides.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(kf::Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Holds until the first add, since 1e9 > -1e9; a single point already makes it false, as x0 then
  // equals x1.
  bool empty() const { return x0 > x1; }
  bool inside(const Bounds& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  std::string text() const {
    return "[" + std::to_string(x0) + ", " + std::to_string(y0) + " .. " + std::to_string(x1) +
           ", " + std::to_string(y1) + "]";
  }
};

// All four corners go through toWorld, as a turned object's lowest and highest points may come
// from any of them; two opposite corners would give too small a box.
void addRect(Bounds& b, const kf::Object* o, kf::Vec2 lo, kf::Vec2 hi) {
  b.add(o->toWorld(lo));
  b.add(o->toWorld({hi.x, lo.y}));
  b.add(o->toWorld(hi));
  b.add(o->toWorld({lo.x, hi.y}));
}

// Widens b by each sprite on o itself, leaving children and parent to the caller. The pivot is a
// fraction of the size: a 2 by 1 sprite with pivot (0.5, 0) spans (-1, 0) to (1, 1) in the
// object's own space.
void addPictures(Bounds& b, const kf::Object* o) {
  for (auto& comp : o->components())
    if (auto* s = dynamic_cast<const kf::SpriteRenderer*>(comp.get()))
      addRect(b, o, {-s->pivot.x * s->size.x, -s->pivot.y * s->size.y},
              {(1 - s->pivot.x) * s->size.x, (1 - s->pivot.y) * s->size.y});
}

// Behaviour names as Object::get looks them up; an object with any one of them is checked as a
// killer.
const char* const kKillers[] = {"shapeScr", "liftShape", "levelShape"};

class drawnAsMetTest : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine.loadBuildList(KF_CONTENT_DIR);
    MyConst::sound = 0;
    // A fatal failure here makes gtest skip the test body, so no test walks a scene that did not
    // load.
    ASSERT_TRUE(engine.loadSceneNow(GetParam()));
  }
};

// Collects the path of o or a descendant once for each non-trigger collider, at any depth.
void solidsBelow(const kf::Object* o, std::vector<std::string>& out) {
  for (auto& comp : o->components())
    if (auto* c = dynamic_cast<const kf::Collider*>(comp.get()); c && !c->isTrigger)
      out.push_back(o->path());
  for (const kf::Object* ch : o->children()) solidsBelow(ch, out);
}

TEST_P(drawnAsMetTest, AFloorButtonIsWalkedOverAsTheFloor) {
  for (kf::Object* o : engine.allObjects()) {
    if (!o->get("gameButtonScr")) continue;
    std::vector<std::string> solids;
    solidsBelow(o, solids);
    // The message is built only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(solids.empty()) << o->path() << " stands in the way with " << solids.front();
  }
}

TEST_P(drawnAsMetTest, EachKillerKillsOnlyWhereItIsDrawn) {
  int killers = 0;
  for (kf::Object* o : engine.allObjects()) {
    if (std::none_of(std::begin(kKillers), std::end(kKillers),
                     [&](const char* k) { return o->get(k) != nullptr; }))
      continue;
    // One box around the pictures of the object, its direct children and its parent; grandchildren
    // do not count.
    Bounds pictures;
    addPictures(pictures, o);
    for (kf::Object* ch : o->children()) addPictures(pictures, ch);
    if (o->parent()) addPictures(pictures, o->parent());
    for (auto& comp : o->components()) {
      auto* c = dynamic_cast<kf::Collider*>(comp.get());
      if (!c || !c->isTrigger) continue;
      // Counts trigger colliders, not objects: a killer with two triggers adds two.
      ++killers;
      Bounds trigger;
      if (auto* box = dynamic_cast<kf::BoxCollider*>(c))
        addRect(trigger, o, box->offset - box->size * 0.5f, box->offset + box->size * 0.5f);
      else if (auto* circle = dynamic_cast<kf::CircleCollider*>(c))
        addRect(trigger, o, circle->offset - kf::Vec2{circle->radius, circle->radius},
                circle->offset + kf::Vec2{circle->radius, circle->radius});
      else if (auto* poly = dynamic_cast<kf::PolygonCollider*>(c))
        for (kf::Vec2 p : poly->points) trigger.add(o->toWorld(p + poly->offset));
      ASSERT_FALSE(pictures.empty()) << o->path() << " kills with nothing drawn";
      // The slack allows for rounding: with a picture edge at 1.0, a trigger reaching 1.004 passes
      // and one reaching 1.006 fails.
      EXPECT_TRUE(trigger.inside(pictures, 0.005f)) << o->path() << ": trigger " << trigger.text()
                                                    << " beyond its pictures " << pictures.text();
    }
  }
  // Without a minimum, the story would pass with no killer found at all, as the loop would check
  // nothing.
  if (GetParam() == 1) {
    EXPECT_GE(killers, 7) << "the story's spikes and ball are all seen";
  }
}

// The story, the nine levels and the bonus world, by build index.
INSTANTIATE_TEST_SUITE_P(Scenes, drawnAsMetTest,
                         ::testing::Values(1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13));

}  // namespace
