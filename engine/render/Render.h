// What there is to draw. The engine keeps the model (cameras, sprites, texts,
// animators, interface elements) and gathers it into a DrawList in a fixed
// order; a backend turns the list into pixels. The same list drives the window
// and headless screenshots, so both show the same picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kf {

struct DrawItem;

// A component that puts an item in the picture. The engine walks the active objects in tree
// order and asks each of their enabled drawables for its item: a world drawable on an object
// that is not an interface element (its item is sorted among the world's by sorting order, depth
// and creation), an interface drawable on an interface element (drawn with its canvas, in tree
// order). The drawable says what the item looks like; the engine where it is (the transform,
// through the smooth-drawing correction) and the creation order.
class Drawable : public Component {
 public:
  enum class Layer { World, Interface };
  Layer layer;
  // Fills a fresh item but for its transform and `order`; false: nothing to draw now.
  virtual bool emit(DrawItem& d) const = 0;

 protected:
  explicit Drawable(Layer l) : layer(l) {}
};

// The world is drawn into the camera's viewport: the whole screen, or, on a
// screen wider than `maxAspect`, a centred area of that shape with black
// bars beside it, so a wider screen never shows less of the world's height.
class Camera : public Component {
 public:
  float orthographicSize = 5.25f;  // half the visible height, world units
  Color background{0.08f, 0.09f, 0.16f, 1};
  bool isMain = true;
  float maxAspect = 0;  // widest viewport, width / height; 0: any

  // Screen pixels (origin bottom left) of the viewport on a screen of the
  // engine's current size, and on a given one.
  Rect viewport() const;
  static Rect viewportOn(Vec2 screen, float maxAspect);
  // Screen pixels and world units, through this camera on a screen of the
  // engine's current size. Points in the bars map on past the viewport.
  Vec2 screenToWorld(Vec2 px) const;
  Vec2 worldToScreen(Vec2 w) const;
  float visibleWidth() const;
  // Sets the height shown so that the viewport (not the screen: a screen
  // wider than maxAspect is drawn between bars) is `width` world units
  // across. An empty viewport changes nothing.
  void showWidth(float width);
};

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() : Drawable(Layer::World) {}
  bool emit(DrawItem& d) const override;
  Sprite sprite;
  Color color;
  Vec2 size{1, 1};  // world units, centred on the object (scaled by it)
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  Vec2 tiling{1, 1};  // texture repeats across the size
};

enum class TextAlign { Left, Center, Right };

// Text in the world. A line of font size 40 at character size 0.2 is about
// 0.8 world units high.
class TextMesh : public Drawable {
 public:
  TextMesh() : Drawable(Layer::World) {}
  bool emit(DrawItem& d) const override;
  std::string text;
  Color color;
  int fontSize = 40;
  float characterSize = 0.2f;
  TextAlign align = TextAlign::Center;
  Vec2 anchor{0.5f, 0.5f};  // which point of the text block sits on the object
  int sortingOrder = 0;
  bool bold = true;
  float lineHeight() const { return fontSize * characterSize * 0.1f; }
};

// Holds float and bool parameters; the scene says which pictures they show.
// Each state names conditions on parameters and a run of frames; the first
// state whose conditions hold plays on the SpriteRenderer of the object.
class Animator : public Component {
 public:
  // One condition of a state: "ground", "!ground", "speed>0.1", "speed<=0". Read once, when it is
  // made from its text, so that the frames only compare numbers.
  class Condition {
   public:
    Condition(std::string text);  // NOLINT: made from its text wherever a text is given
    Condition(const char* text) : Condition(std::string(text)) {}
    const std::string& text() const { return text_; }
    bool holds(const Animator& a) const;

   private:
    enum class Op { Is, Not, Ge, Le, Ne, Eq, Gt, Lt };
    std::string text_;
    std::string key_;
    Op op_ = Op::Is;
    float value_ = 0;
  };
  struct State {
    std::string name;
    std::vector<Condition> when;
    std::vector<Sprite> frames;
    float fps = 8;
  };
  std::vector<State> states;
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;

  void setFloat(const std::string& k, float v) { floats[k] = v; }
  void setBool(const std::string& k, bool v) { bools[k] = v; }
  float getFloat(const std::string& k) const;
  bool getBool(const std::string& k) const;
  // Picks the state and frame for this moment of game time and sets the sprite.
  void apply(float time);
  int current = -1;
  float stateStart = 0;
};

struct DrawItem {
  enum class Kind { Sprite, Text, UiImage, UiText } kind = Kind::Sprite;
  // World items: an affine transform from the item's local units to world
  // units; interface items: to screen pixels (origin bottom left).
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 size;  // local units
  Vec2 pivot{0.5f, 0.5f};
  Sprite sprite;
  Color color;
  bool flipX = false, flipY = false;
  Vec2 tiling{1, 1};
  bool sliced = false;          // interface images drawn as nine-slice panels
  bool preserveAspect = false;  // interface images: the picture's proportions, fitted inside
  std::string text;
  float lineHeight = 1;   // text: local units per line
  float fontPixels = 40;  // text: font size to rasterise at before scaling
  TextAlign align = TextAlign::Center;
  Vec2 anchor{0.5f, 0.5f};
  bool wrap = false;  // interface text wraps inside `size.x`
  bool bold = false;
  int sortingOrder = 0;
  int order = 0;
  bool operator==(const DrawItem&) const = default;  // the same item, drawn the same
};

struct DrawList {
  Color clear{0, 0, 0, 1};  // the viewport's background; the bars are black
  Vec2 cameraPos;
  float orthoSize = 5.25f;      // half the visible height
  Vec2 screen;                  // pixels
  Rect viewport;                // where the world is drawn, pixels of `screen`; empty: all of it
  std::vector<DrawItem> world;  // in draw order, with the elements of in-world canvases
  std::vector<DrawItem> ui;     // in draw order, over the world
};

}  // namespace kf
