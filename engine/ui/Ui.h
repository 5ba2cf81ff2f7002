// The interface layer: rectangles on a 1920 x 1080 reference screen, scaled to
// fit the window, with images, texts and buttons whose pointer events call
// operations by name. Every finger is its own pointer, so two fingers can
// hold two controls at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Roster.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Navigation.h"

namespace kf {

// The root of an interface. Its children's positions are reference units;
// their world positions come out in screen pixels.
//
// A canvas is drawn over the whole world unless `inWorld` is set: it then sits among the world's
// sprites and texts as if it had sorting order `worldOrder`, so that world items of a higher order
// are drawn over it (a prop dragged across the on-screen pad). In-world canvases come first, by
// `worldOrder`; then the others by `sortingOrder`.
class Canvas : public Component {
 public:
  Vec2 reference{1920, 1080};
  int sortingOrder = 0;  // canvases draw in this order
  bool inWorld = false;
  int worldOrder = 0;
  float scale() const;  // pixels per reference unit on the current screen
  Vec2 sizeUnits() const;
  bool screenScale(float& pixelsPerUnit) const override {
    pixelsPerUnit = scale();
    return true;
  }
};

class AspectFitter;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};  // reference units; added to the anchors' span when they stretch

  // Size in reference units, with stretching anchors resolved.
  Vec2 resolvedSize() const;
  // Where the local position is measured from, in the parent's local units.
  Vec2 anchorOffset() const override;
  // Whether a screen point lies inside the rectangle (rotation included).
  bool contains(Vec2 screenPx) const;
  Vec2 centerScreen() const;

  void onAttach() override;
  bool isRect() const override { return true; }

 private:
  // The canvas and the fitter on this rectangle's object, looked up again only when the object
  // has gained components since (components are never taken off a live object).
  struct Parts {
    const Object* object = nullptr;
    size_t components = 0;
    const Canvas* canvas = nullptr;
    const AspectFitter* fitter = nullptr;
  };
  const Parts& parts() const;
  mutable Parts parts_;
};

// Keeps a rectangle in a picture's proportions inside its parent, whatever
// the screen's shape: covering it (what spills over is cut off; a
// full-screen picture) or fitting inside it. The rectangle's pivot stays on
// its anchors' matching point, so the pivot says which part of the picture
// a crop keeps; children anchor to the picture, and stay on what they mark.
// The object's rectangle, or null: what `Object::rect()` answers.
inline RectTransform* rectOf(const Object* o) { return static_cast<RectTransform*>(o->rectPart()); }

class AspectFitter : public Component {
 public:
  float aspect = 0;   // width / height of the picture; 0: the rectangle's own size
  bool cover = true;  // false: fit inside the parent
};

class UiImage : public Drawable {
 public:
  UiImage() : Drawable(Layer::Interface) {}
  bool emit(DrawItem& d) const override;
  Sprite sprite;
  Color color;
  bool raycastTarget = true;
  bool sliced = false;
  bool preserveAspect = false;
};

class UiText : public Drawable {
 public:
  UiText() : Drawable(Layer::Interface) {}
  bool emit(DrawItem& d) const override;
  std::string text;
  Color color;
  int fontSize = 48;  // reference units
  TextAlign align = TextAlign::Center;
  Vec2 anchor{0.5f, 0.5f};  // 0 0: bottom left of the rectangle; 0.5 0.5 centre
  bool wrap = true;
  bool bold = false;
  bool raycastTarget = false;
};

// An operation of a behaviour, called when an event fires.
struct Binding {
  Object* target = nullptr;
  std::string className;
  std::string op;
  Arg arg;
  void fire() const;  // logs one error when the target or op is missing
  bool matches(const std::string& cls, const std::string& opName) const;
};

// A control: pressed tint while held, click on release over the same control.
class Button : public Component {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<Binding> onClick;
  // The button focus goes to first (the page's main action), rather than the first in reading
  // order; a press key that shows focus presses it at once (see Navigation.h).
  bool firstFocus = false;
  int pressedBy = 0;  // fingers holding it now
  void setInteractable(bool on) { interactable = on; }
};

// Pointer events on an interface element, each bound to operations.
class PointerEvents : public Component {
 public:
  std::vector<Binding> onDown, onUp, onEnter, onExit, onClick;
};

// A modal window: while its object is active, it takes every pointer. Only what is drawn from the
// window up (its own elements, later elements and canvases, world props drawn over an in-world
// canvas that holds it) takes presses; colliders behind it get no pointer hooks, keys do not press
// controls behind it, behaviours that read the primary pointer see it up (see Input), and a
// control held when the window opened is let go without a click. The topmost open one counts.
class Modal : public Component {};

// Whether canvas `a` is drawn before canvas `b`.
bool drawnBefore(const Canvas& a, const Canvas& b);

// Lets a keyboard key press this control as a finger would (the desktop's
// arrows on the on-screen pad). The first of its keys to go down presses it and
// its lift lets it go; the others do nothing meanwhile. With `eachKeyAFinger`
// every key is a finger of its own: two held together are two fingers on the
// control (two presses, two lifts), as on a phone's button.
class KeyControl : public Component {
 public:
  std::vector<std::string> keys;
  bool eachKeyAFinger = false;
  std::vector<std::string> heldKeys;  // those of its keys pressing it now
  bool held() const { return !heldKeys.empty(); }
};

// Runs the interface's pointer events for one frame, and the focus and virtual cursor of keys and
// gamepads (see ui/Navigation.h). Internal to the engine, which hands it the input, a way to list
// every live object and one to walk the live roots of every scene in order (canvases are roots),
// and offers its roster (`modals()`) every component added, so it knows the modal windows that
// exist.
class UiSystem {
 public:
  using ObjectList = std::function<std::vector<Object*>()>;
  using RootWalk = std::function<void(const std::function<void(Object*)>&)>;
  UiSystem(Input& input, ObjectList objects, RootWalk roots)
      : input_(input), objects_(std::move(objects)), roots_(std::move(roots)) {}
  Roster<Modal>& modals() { return modals_; }
  void frame(float unscaledDelta);
  void clear();  // scene unload
  // Which element a finger's press went to; scripts and tests read it.
  Object* pressedBy(int touchId) const;
  // The element under a screen point that takes pointer events, or null.
  Object* hit(Vec2 screenPx) const;
  // Deliver a press or release straight to one control (keys, scripts).
  void pressControl(Object* o, int touchId);
  void releaseControl(Object* o, int touchId);
  // The topmost open modal window, or null.
  Object* openModal() const;
  // Whether an interface element is drawn from the open modal window up (true with none open).
  bool reachable(Object* o) const;
  // Whether a world item of this sorting order is drawn over the open modal window.
  bool worldAboveModal(int sortingOrder) const;

  // ---- focus and the virtual cursor (Navigation.cpp) ----
  // The focused button while focus shows, else null.
  Object* focused() const;
  // The buttons focus may go to now.
  std::vector<FocusTarget> focusTargets() const;
  bool cursorShown() const { return cursor_.on; }
  Vec2 cursorPos() const { return cursor_.pos; }  // screen pixels
  // The focus ring and the cursor, over the interface.
  void drawNavigation(std::vector<DrawItem>& out) const;

 private:
  struct Finger {
    int id;
    Object* down = nullptr;  // the element that took the press
    Object* over = nullptr;  // the element under it now
  };
  // Interface elements in draw order: active root canvases, each walked in tree order.
  std::vector<Object*> drawOrder() const;
  // The active root canvases with their elements in tree order, in draw order. The elements are
  // gathered again only when the tree has changed shape (Object::treeRevision); the canvases are
  // sorted on every call, their orders being plain fields.
  struct CanvasElements {
    Object* canvas = nullptr;
    std::vector<Object*> elements;
  };
  const std::vector<const CanvasElements*>& canvasesInOrder() const;
  // Navigation.cpp.
  bool focusable(Object* o) const;
  // Whether a key is the pad's: a KeyControl answers to it (to any direction, for a direction),
  // active or not, and no open window hides it.
  bool padTakes(const std::string& key) const;
  void cursorFrame(float dt);  // shows, hides, moves and presses the cursor
  bool cursorTakes(const std::string& key) const;
  void setCursor(bool on);
  void focusKeyDown(const std::string& key, bool padsKey);
  void focusKeyUp(const std::string& key);
  void refreshFocus();  // the focused button went: back to an earlier one or the first
  void setFocus(Object* o);
  void pointerPressed(const Touch& t);  // a press hides focus; a real one hides the cursor

  Input& input_;
  ObjectList objects_;
  RootWalk roots_;
  Roster<Modal> modals_;
  mutable uint64_t treeSeen_ = ~uint64_t(0);
  mutable std::vector<CanvasElements> canvases_;
  mutable std::vector<const CanvasElements*> inOrder_;
  std::vector<Finger> fingers_;
  std::vector<Finger> keyFingers_;
  FocusState focus_;
  CursorState cursor_;
};

}  // namespace kf
