/*
 * Works out where interface rectangles lie, finds the topmost element under a point, and turns
 * touches and keys into calls of bound operations. Sizes are computed on demand by climbing from a
 * rectangle to its root canvas. Hit tests and modal checks read one cached canvas walk, in which
 * later means on top. A frame runs the cursor, key presses, key lifts, touches and focus, in that
 * order. Keys and touches keep separate finger lists, but both count into Button::pressedBy and
 * deliver through send, whose operations may change the scene in the middle of a frame.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace kf {

// The smaller ratio wins, so the whole reference area fits: 2400 x 1080 against 1920 x 1080 gives
// ratios 1.25 and 1, hence scale 1.
float Canvas::scale() const {
  Vec2 s = Screen::size();
  return std::min(s.x / reference.x, s.y / reference.y);
}

// The axis with the smaller ratio comes out at its reference length and the other at least at its
// own: a 2400 x 1080 screen is 2400 x 1080 units, not 1920 wide.
Vec2 Canvas::sizeUnits() const {
  Vec2 s = Screen::size();
  float k = scale();
  return {s.x / k, s.y / k};
}

void RectTransform::onAttach() {
  // The canvas itself spans the screen from its bottom left corner.
  if (object && object->get<Canvas>() && !object->parent()) pivot = {0, 0};
}

const RectTransform::Parts& RectTransform::parts() const {
  if (parts_.object != object || parts_.components != object->components().size()) {
    parts_.object = object;
    parts_.components = object->components().size();
    parts_.canvas = object->get<Canvas>();
    parts_.fitter = object->get<AspectFitter>();
  }
  return parts_;
}

// Recursive: a root canvas answers with the screen's size in units, and each level below resolves
// against its parent. A parent without a rectangle counts as size zero, which also keeps the
// fitter from dividing by it.
Vec2 RectTransform::resolvedSize() const {
  const Parts& own = parts();
  if (auto* cv = own.canvas; cv && !object->parent()) return cv->sizeUnits();
  Object* p = object->parent();
  RectTransform* pr = p ? p->rect() : nullptr;
  Vec2 ps = pr ? pr->resolvedSize() : Vec2{};
  if (auto* f = own.fitter; f && f->enabled && f->aspect > 0 && ps.y > 0) {
    // The parent is wider than the picture: a cover spans its width, a fit its height.
    bool byWidth = (ps.x / ps.y > f->aspect) == f->cover;
    // With a 2400 x 1080 parent and aspect 16:9, cover gives 2400 x 1350 (270 units spill over)
    // and fit gives 1920 x 1080.
    return byWidth ? Vec2{ps.x, ps.x / f->aspect} : Vec2{ps.y * f->aspect, ps.y};
  }
  // Equal anchors leave just `size`; anchors 0 to 1 across a 1920 parent with size.x -40 give
  // 1880.
  return {ps.x * (anchorMax.x - anchorMin.x) + size.x, ps.y * (anchorMax.y - anchorMin.y) + size.y};
}

Vec2 RectTransform::anchorOffset() const {
  Object* p = object->parent();
  RectTransform* pr = p ? p->rect() : nullptr;
  if (!pr) return {};
  Vec2 ps = pr->resolvedSize();
  // The pivot's fraction of the way between the anchors. It is then measured from the parent's
  // pivot, where the parent's local origin lies: both anchors at x 1 in a 1920 wide parent with a
  // centred pivot give 960.
  Vec2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
           anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {(ref.x - pr->pivot.x) * ps.x, (ref.y - pr->pivot.y) * ps.y};
}

bool RectTransform::contains(Vec2 screenPx) const {
  Vec2 l = object->toLocal(screenPx);
  Vec2 s = resolvedSize();
  float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
  return l.x >= x0 && l.x <= x0 + s.x && l.y >= y0 && l.y <= y0 + s.y;
}

Vec2 RectTransform::centerScreen() const {
  Vec2 s = resolvedSize();
  return object->toWorld({(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y});
}

void Binding::fire() const {
  if (!alive(target)) {
    log::error("binding " + className + "." + op + ": its object is gone");
    return;
  }
  Component* c = target->get(className);
  if (!c) {
    log::error("binding " + className + "." + op + ": " + target->path() + " has no " + className);
    return;
  }
  // Found by name together with the kind of the stored argument; a component with no class info
  // ends in the same error as an unknown operation.
  const OpInfo* o = c->info ? c->info->op(op, argKind(arg)) : nullptr;
  if (!o) {
    log::error("binding: no operation " + className + "." + op);
    return;
  }
  o->call(c, arg);
}

bool Binding::matches(const std::string& cls, const std::string& opName) const {
  return className == cls && op == opName;
}

// ---- events ----

namespace {
// Touch ids of the key controls' presses, 1000 to 1999: one for each key name, given in the order
// the names are first pressed, so no two keys ever share one (two fingers on one control).
int keyFingerId(const std::string& key) {
  // Kept for the whole run and never shortened, so the id worked out when a key lifts equals the
  // one from its press. The first name gets 1000, the second 1001.
  static std::vector<std::string> names;
  auto it = std::find(names.begin(), names.end(), key);
  if (it == names.end()) {
    if (names.size() >= 1000) return 1999;
    names.push_back(key);
    it = names.end() - 1;
  }
  return 1000 + int(it - names.begin());
}

// `interactable` is not asked here: a greyed-out button still takes the pointer and so shields
// what lies under it.
bool takesPointer(Object* o) {
  if (auto* b = o->get<Button>(); b && b->enabled) return true;
  if (auto* e = o->get<PointerEvents>(); e && e->enabled) return true;
  if (auto* i = o->get<UiImage>(); i && i->enabled && i->raycastTarget) return true;
  if (auto* t = o->get<UiText>(); t && t->enabled && t->raycastTarget) return true;
  return false;
}

// Events bubble up from the element hit to the nearest one that handles them.
Object* handler(Object* o) {
  for (; o; o = o->parent())
    if (o->get<Button>() || o->get<PointerEvents>()) return o;
  return nullptr;
}

void fireAll(const std::vector<Binding>& list) {
  // Loops over a copy, since an operation may change the list or destroy the object that owns it.
  for (auto& b : std::vector<Binding>(list)) b.fire();
}

enum class Ev { Down, Up, Enter, Exit, Click };
void send(Object* o, Ev ev) {
  if (!alive(o) || !o->activeInHierarchy()) return;
  auto* btn = o->get<Button>();
  // Read before the pointer events fire, so an operation in them that turns `interactable` off
  // does not cancel this same click.
  bool buttonOn = btn && btn->enabled && btn->interactable;
  if (auto* pe = o->get<PointerEvents>(); pe && pe->enabled) {
    // A button that cannot be pressed swallows its events.
    if (btn && btn->enabled && !btn->interactable) return;
    switch (ev) {
      case Ev::Down:
        fireAll(pe->onDown);
        break;
      case Ev::Up:
        fireAll(pe->onUp);
        break;
      case Ev::Enter:
        fireAll(pe->onEnter);
        break;
      case Ev::Exit:
        fireAll(pe->onExit);
        break;
      case Ev::Click:
        fireAll(pe->onClick);
        break;
    }
  }
  // The operations above may have destroyed the object, so it is checked again before `btn` is
  // touched.
  if (buttonOn && ev == Ev::Click && alive(o)) fireAll(btn->onClick);
}
}  // namespace

// In-world canvases come first whatever their numbers: one with worldOrder 50 is drawn before an
// overlay with sortingOrder -1. Among in-world canvases sortingOrder only settles equal
// worldOrder.
bool drawnBefore(const Canvas& a, const Canvas& b) {
  if (a.inWorld != b.inWorld) return a.inWorld;
  if (a.inWorld && a.worldOrder != b.worldOrder) return a.worldOrder < b.worldOrder;
  return a.sortingOrder < b.sortingOrder;
}

const std::vector<const UiSystem::CanvasElements*>& UiSystem::canvasesInOrder() const {
  if (treeSeen_ != Object::treeRevision()) {
    canvases_.clear();
    roots_([&](Object* o) {
      if (o->get<Canvas>() && o->activeInHierarchy()) canvases_.push_back({o, {}});
    });
    std::function<void(Object*, std::vector<Object*>&)> walk = [&](Object* o,
                                                                   std::vector<Object*>& out) {
      // An inactive or destroyed element drops out with its whole subtree. Parents are added
      // before their children, so children lie on top.
      if (!o->activeSelf() || o->destroyed()) return;
      out.push_back(o);
      for (Object* ch : o->children()) walk(ch, out);
    };
    for (CanvasElements& c : canvases_) walk(c.canvas, c.elements);
    treeSeen_ = Object::treeRevision();
  }
  // Rebuilt on every call because these point into `canvases_`, which a refill replaces. The
  // returned reference shows the new contents after the next call, so don't hold it across code
  // that may ask again.
  inOrder_.clear();
  for (const CanvasElements& c : canvases_) inOrder_.push_back(&c);
  // Stable, so canvases with equal orders keep the order in which the roots were walked.
  std::stable_sort(inOrder_.begin(), inOrder_.end(),
                   [](const CanvasElements* a, const CanvasElements* b) {
                     return drawnBefore(*a->canvas->get<Canvas>(), *b->canvas->get<Canvas>());
                   });
  return inOrder_;
}

std::vector<Object*> UiSystem::drawOrder() const {
  std::vector<Object*> out;
  for (const CanvasElements* c : canvasesInOrder())
    out.insert(out.end(), c->elements.begin(), c->elements.end());
  return out;
}

Object* UiSystem::openModal() const {
  // Asked several times a frame: with no window that could be open, the interface is not walked.
  if (std::none_of(modals_.begin(), modals_.end(), [](const Modal* m) {
        return m->enabled && alive(m) && m->object->activeInHierarchy();
      }))
    return nullptr;
  Object* top = nullptr;
  for (Object* o : drawOrder())
    if (auto* m = o->get<Modal>(); m && m->enabled) top = o;
  return top;
}

bool UiSystem::reachable(Object* o) const {
  Object* modal = openModal();
  if (!modal) return true;
  bool from = false;
  // The window is marked before the comparison, so it counts as reachable itself. While a window
  // is open, an element missing from the draw order (inactive, say) is not reachable.
  for (Object* d : drawOrder()) {
    if (d == modal) from = true;
    if (d == o) return from;
  }
  return false;
}

bool UiSystem::worldAboveModal(int sortingOrder) const {
  Object* modal = openModal();
  if (!modal) return true;
  Object* root = modal;
  while (root->parent()) root = root->parent();
  auto* cv = root->get<Canvas>();
  // A window on an overlay canvas has no world item above it. On an in-world canvas the order must
  // be strictly higher: with worldOrder 50, 51 is above and 50 is not.
  return cv && cv->inWorld && sortingOrder > cv->worldOrder;
}

Object* UiSystem::hit(Vec2 screenPx) const {
  // Topmost: the last element in draw order whose rectangle holds the point. Under an open modal
  // window only the window and what is drawn after it count.
  const std::vector<const CanvasElements*>& order = canvasesInOrder();
  Object* modal = nullptr;
  if (std::any_of(modals_.begin(), modals_.end(), [](const Modal* m) { return m->enabled; }))
    for (const CanvasElements* c : order)
      for (Object* o : c->elements)
        if (auto* m = o->get<Modal>(); m && m->enabled) modal = o;
  Object* best = nullptr;
  bool from = !modal;
  for (const CanvasElements* c : order)
    for (Object* o : c->elements) {
      if (o == modal) from = true;
      // A root canvas is never hit, having no parent. The result may be a plain image or text that
      // merely blocks; callers pass it through `handler` to find who gets the events.
      if (from && o->rect() && o->parent() && takesPointer(o) && o->rect()->contains(screenPx))
        best = o;
    }
  return best;
}

Object* UiSystem::pressedBy(int touchId) const {
  for (auto& f : fingers_)
    if (f.id == touchId) return f.down;
  for (auto& f : keyFingers_)
    if (f.id == touchId) return f.down;
  return nullptr;
}

void UiSystem::pressControl(Object* o, int touchId) {
  Object* h = handler(o);
  if (!h) return;
  // Recorded and counted before any event goes out, so an operation that asks `pressedBy` already
  // sees the press.
  keyFingers_.push_back({touchId, h, h});
  if (auto* b = h->get<Button>()) ++b->pressedBy;
  send(h, Ev::Enter);
  send(h, Ev::Down);
}

void UiSystem::releaseControl(Object* o, int touchId) {
  for (size_t i = 0; i < keyFingers_.size(); ++i) {
    if (keyFingers_[i].id != touchId) continue;
    Object* h = keyFingers_[i].down;
    // Taken off the list before the events, so operations they call no longer find this press.
    keyFingers_.erase(keyFingers_.begin() + long(i));
    if (!alive(h)) return;
    if (auto* b = h->get<Button>()) b->pressedBy = std::max(0, b->pressedBy - 1);
    // Let go behind a window that opened meanwhile: released, but not clicked.
    const bool click = reachable(h);
    // Whether to click was settled before Up is sent, so a window opened by an Up operation does
    // not cancel the click.
    send(h, Ev::Up);
    if (click) send(h, Ev::Click);
    send(h, Ev::Exit);
    return;
  }
  (void)o;
}

// Sends nothing: controls held at this moment get no Up or Exit.
void UiSystem::clear() {
  fingers_.clear();
  keyFingers_.clear();
  focus_ = {};
  // The cursor stays as the player left it; its finger went with the scene's touches.
  cursor_.fingerKeys.clear();
  cursor_.down = false;
}

void UiSystem::frame(float dt) {
  Input& in = input_;
  cursorFrame(dt);
  // Whose keys are whose as things stand before this frame's presses (one may open a window).
  std::vector<std::string> padKeys;
  for (auto& k : in.keysDownThisFrame())
    if (padTakes(k)) padKeys.push_back(k);
  // Keys press the controls that carry them, as a finger would; the rest may work the focus.
  for (auto& k : in.keysDownThisFrame()) {
    if (cursorTakes(k)) continue;
    bool taken = false;
    for (Object* o : objects_()) {
      auto* kc = o->get<KeyControl>();
      if (!kc || !o->activeInHierarchy()) continue;
      if (std::find(kc->keys.begin(), kc->keys.end(), k) == kc->keys.end()) continue;
      if (!reachable(o)) continue;  // a key presses only what a finger could
      // Set before the checks for keys already held, so a key its control ignores still does not
      // fall through to focus.
      taken = true;
      if (std::find(kc->heldKeys.begin(), kc->heldKeys.end(), k) != kc->heldKeys.end()) continue;
      if (kc->held() && !kc->eachKeyAFinger) continue;  // one finger: pressed already
      kc->heldKeys.push_back(k);
      pressControl(o, keyFingerId(k));
    }
    if (!taken) focusKeyDown(k, std::find(padKeys.begin(), padKeys.end(), k) != padKeys.end());
  }
  for (auto& k : in.keysUpThisFrame()) {
    const int id = keyFingerId(k);
    for (Object* o : objects_())
      if (auto* kc = o->get<KeyControl>()) std::erase(kc->heldKeys, k);
    // A key that pressed two controls left two records with one id, and each pass releases one.
    // Going backwards and checking the size again copes with a list that shrinks as releases erase
    // records and run operations.
    for (size_t i = keyFingers_.size(); i-- > 0;)
      if (i < keyFingers_.size() && keyFingers_[i].id == id)
        releaseControl(keyFingers_[i].down, id);
    focusKeyUp(k);
  }

  for (auto& t : in.touches()) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.id == t.id; });
    if (t.began) pointerPressed(t);
    if (t.began && it == fingers_.end()) {
      Object* h = handler(hit(t.pos));
      // Recorded even when nothing was hit: `down` then stays null, so sliding onto a control
      // later sends Enter but does not press it.
      fingers_.push_back({t.id, h, h});
      if (h) {
        if (auto* b = h->get<Button>()) ++b->pressedBy;
        send(h, Ev::Enter);
        send(h, Ev::Down);
      }
      it = fingers_.end() - 1;
    } else if (it != fingers_.end() && !t.ended) {
      Object* now = handler(hit(t.pos));
      // Handlers are compared, not the elements hit, so moving between the children of one button
      // sends nothing.
      if (now != it->over) {
        Object* was = it->over;
        it->over = now;
        if (was) send(was, Ev::Exit);
        if (now) send(now, Ev::Enter);
      }
    }
    if (t.ended) {
      // Looked up afresh, since the operations run above may have changed the list. A touch that
      // begins and ends in one frame is pressed above and released here.
      it = std::find_if(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.id == t.id; });
      if (it == fingers_.end()) continue;
      Finger f = *it;
      fingers_.erase(it);
      if (alive(f.down)) {
        if (auto* b = f.down->get<Button>()) b->pressedBy = std::max(0, b->pressedBy - 1);
        send(f.down, Ev::Up);
        Object* over = handler(hit(t.pos));
        // A click needs the lift to land on the handler that took the press; sliding off and back
        // still clicks. `hit` respects an open modal window, so one that now covers the control
        // prevents the click.
        if (over == f.down) send(f.down, Ev::Click);
      }
      if (alive(f.over)) send(f.over, Ev::Exit);
    }
  }
  // Last, so focus is settled after this frame's operations have opened or closed windows.
  refreshFocus();
}

}  // namespace kf
