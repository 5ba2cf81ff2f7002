// Scene-file names of the engine's own components.
#include "engine/audio/Audio.h"
#include "engine/core/EnumField.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace kf {
namespace {

// The words a scene file may use for "align", shared by TextMesh and UiText below. They are part
// of the file format, so renaming one breaks the scenes that use it.
constexpr EnumName<TextAlign> kAligns[] = {
    {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};

// Gives a binding's argument the kind its JSON has. A null yields the same empty Arg as leaving
// "arg" out; a list or an object is refused.
Arg parseArg(const nlohmann::json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Whole numbers must be tested first, since is_number() is true for them too: 3 becomes an int
  // argument, 3.5 a float one.
  if (j.is_number_integer()) return detail::jsonInt(j);
  if (j.is_number()) return detail::jsonFloat(j);
  if (j.is_string()) return detail::jsonText(j);
  throw ContentError("arg: expected a number, true/false or a text");
}

// Reads a list of calls for an event and checks each one against the registry and its target, so
// that a wrong name is reported at load and not when the event fires. It runs from
// SceneBuilder::finish(), when the scene's objects and components exist. The first bad entry
// throws, and the caller's list is then left as it was.
std::vector<Binding> parseBindings(const nlohmann::json& j, RefContext& ctx) {
  if (!j.is_array()) throw ContentError("expected a list of {\"target\", \"call\"}");
  std::vector<Binding> out;
  for (size_t i = 0; i < j.size(); ++i) {
    auto& e = j[i];
    // Position in the list, put before each message: a fault in the third entry starts with "[2]:
    // ".
    std::string at = "[" + std::to_string(i) + "]: ";
    if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
      throw ContentError(at + "expected {\"target\": path, \"call\": \"Class.op\"}");
    Binding b;
    auto call = e["call"].get<std::string>();
    // Split at the first dot: "Door.open" gives class "Door" and operation "open".
    auto dot = call.find('.');
    if (dot == std::string::npos) throw ContentError(at + "call: expected \"Class.op\"");
    b.className = call.substr(0, dot);
    b.op = call.substr(dot + 1);
    // These two helpers do not know which entry they are reading, so their errors are thrown again
    // with the position in front.
    try {
      b.target = detail::resolveRef(e.value("target", nlohmann::json()), ctx);
      if (e.contains("arg")) b.arg = parseArg(e["arg"]);
    } catch (const ContentError& err) {
      throw ContentError(at + err.what());
    }
    const ClassInfo* ci = Registry::get().find(b.className);
    if (!ci) throw ContentError(at + "no class " + b.className);
    // The kind of the argument goes into the lookup, but the operation found may still take
    // another kind, which is tested next.
    const OpInfo* op = ci->op(b.op, argKind(b.arg));
    if (!op) throw ContentError(at + "no operation " + call);
    // Accepted are the same kind, an int for a float or the reverse, and anything for an operation
    // that takes no argument. So "arg": 2 fits a float operation, while "arg": "2" is refused
    // there.
    if (op->arg != argKind(b.arg) &&
        !(op->arg == ArgKind::Float && argKind(b.arg) == ArgKind::Int) &&
        !(op->arg == ArgKind::Int && argKind(b.arg) == ArgKind::Float) && op->arg != ArgKind::None)
      throw ContentError(at + call + " takes another kind of argument");
    // Must come before the loop below, which goes through the target's components.
    if (!b.target) throw ContentError(at + "target: expected an object");
    bool has = false;
    // A component of a class derived from the named one counts as well, through isA().
    for (auto& c : b.target->components())
      if (c->info && c->info->isA(ci)) has = true;
    if (!has) throw ContentError(at + "target " + b.target->path() + " has no " + b.className);
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace

// In these blocks the quoted names are the keys a component may have in a scene file.
// SceneBuilder::finish() looks them up and tests a field's range before loading the value. "type",
// "comment" and "enabled" are taken by the builder itself, so a field registered under one of
// those names would not be reached.
KF_REGISTER(Camera) {
  c.field("orthographicSize", &Camera::orthographicSize).above(0, 1e5);
  c.field("background", &Camera::background);
  c.field("isMain", &Camera::isMain);
  c.field("maxAspect", &Camera::maxAspect).within(0, 100);
}

KF_REGISTER(SpriteRenderer) {
  c.field("sprite", &SpriteRenderer::sprite);
  c.field("color", &SpriteRenderer::color);
  c.field("size", &SpriteRenderer::size).within(-1e5, 1e5);
  c.field("pivot", &SpriteRenderer::pivot).within(-1e3, 1e3);
  c.field("flipX", &SpriteRenderer::flipX);
  c.field("flipY", &SpriteRenderer::flipY);
  c.field("sortingOrder", &SpriteRenderer::sortingOrder);
  c.field("tiling", &SpriteRenderer::tiling).within(0, 1000);  // repeats drawn
}

KF_REGISTER(TextMesh) {
  c.field("text", &TextMesh::text);
  c.field("color", &TextMesh::color);
  c.field("fontSize", &TextMesh::fontSize).within(0, 1000);
  c.field("characterSize", &TextMesh::characterSize).within(0, 1e3);
  enumField(c, "align", &TextMesh::align, kAligns);
  c.field("anchor", &TextMesh::anchor);
  c.field("sortingOrder", &TextMesh::sortingOrder);
  c.field("bold", &TextMesh::bold);
}

KF_REGISTER(Animator) {
  // The loader is written by hand because each state is an object with keys of its own. States are
  // added one by one, so if one is refused, those before it are already in the list.
  c.custom("states", [](Animator& a, const nlohmann::json& j, RefContext&) {
    if (!j.is_array()) throw ContentError("expected a list of states");
    // The list in the file replaces the states the component had; it does not add to them.
    a.states.clear();
    for (auto& s : j) {
      if (!s.is_object())
        throw ContentError("each state is {\"name\", \"when\", \"frames\", \"fps\"}");
      Animator::State st;
      // Read outside the try below, which needs the name for its messages.
      if (s.contains("name")) st.name = detail::jsonText(s["name"]);
      try {
        if (s.contains("when")) {
          if (!s["when"].is_array()) throw ContentError("when: expected a list of conditions");
          for (auto& w : s["when"]) {
            if (!w.is_string()) throw ContentError("when: expected texts such as \"ground\"");
            st.when.push_back(w.get<std::string>());
          }
        }
        if (!s.contains("frames") || !s["frames"].is_array())
          throw ContentError("frames: expected a list of pictures");
        // The frames are read by this loop and not by a list field, so the limit on their number
        // has to be applied here.
        if (s["frames"].size() > kMaxListItems) throw ContentError("frames: too many pictures");
        for (auto& f : s["frames"]) st.frames.push_back({detail::jsonPicturePath(f)});
        // Without "fps" the state keeps its default rate. The inner catch adds the key and the
        // outer one the state, so a bad rate in the state "run" is reported as "run.fps: ...".
        if (s.contains("fps")) try {
            detail::checkRange(s["fps"], {0, 1000});
            st.fps = detail::jsonFloat(s["fps"]);
          } catch (const ContentError& e) {
            throw ContentError(std::string("fps: ") + e.what());
          }
      } catch (const ContentError& e) {
        throw ContentError(st.name + "." + e.what());
      }
      a.states.push_back(std::move(st));
    }
  });
}

KF_REGISTER(AudioSource) {
  c.field("clip", &AudioSource::clip);
  c.field("volume", &AudioSource::volume).within(0, 10);
  c.field("loop", &AudioSource::loop);
  c.field("playOnAwake", &AudioSource::playOnAwake);
  // Operations are what a binding's "call" can name, here "AudioSource.play" and
  // "AudioSource.stop".
  c.op("play", &AudioSource::play);
  c.op("stop", &AudioSource::stop);
}

KF_REGISTER(Canvas) {
  c.field("reference", &Canvas::reference).above(0, 1e5);
  c.field("sortingOrder", &Canvas::sortingOrder);
  c.field("inWorld", &Canvas::inWorld);
  c.field("worldOrder", &Canvas::worldOrder);
}

KF_REGISTER(RectTransform) {
  // Wider than 0 to 1, so anchors may lie outside the parent's edges.
  c.field("anchorMin", &RectTransform::anchorMin).within(-100, 100);
  c.field("anchorMax", &RectTransform::anchorMax).within(-100, 100);
  c.field("pivot", &RectTransform::pivot).within(-100, 100);
  c.field("size", &RectTransform::size).within(-1e5, 1e5);
}

KF_REGISTER(AspectFitter) {
  c.field("aspect", &AspectFitter::aspect).within(0, 1e4);
  c.field("cover", &AspectFitter::cover);
}

KF_REGISTER(UiImage) {
  c.field("sprite", &UiImage::sprite);
  c.field("color", &UiImage::color);
  c.field("raycastTarget", &UiImage::raycastTarget);
  c.field("sliced", &UiImage::sliced);
  c.field("preserveAspect", &UiImage::preserveAspect);
}

KF_REGISTER(UiText) {
  c.field("text", &UiText::text);
  c.field("color", &UiText::color);
  c.field("fontSize", &UiText::fontSize).within(0, 1000);
  enumField(c, "align", &UiText::align, kAligns);
  c.field("anchor", &UiText::anchor);
  c.field("wrap", &UiText::wrap);
  c.field("bold", &UiText::bold);
  c.field("raycastTarget", &UiText::raycastTarget);
}

KF_REGISTER(Button) {
  c.field("interactable", &Button::interactable);
  c.field("firstFocus", &Button::firstFocus);
  c.field("normalColor", &Button::normalColor);
  c.field("pressedColor", &Button::pressedColor);
  c.field("disabledColor", &Button::disabledColor);
  // Bindings need the RefContext to turn their target paths into objects, which is why they are
  // custom loaders and not plain fields.
  c.custom("onClick", [](Button& b, const nlohmann::json& j, RefContext& ctx) {
    b.onClick = parseBindings(j, ctx);
  });
}

KF_REGISTER(PointerEvents) {
  // The five events share one format. Each list is assigned only after parseBindings() has
  // accepted all of it, so an event gets its whole list or keeps the one it had.
  c.custom("onDown", [](PointerEvents& p, const nlohmann::json& j, RefContext& ctx) {
    p.onDown = parseBindings(j, ctx);
  });
  c.custom("onUp", [](PointerEvents& p, const nlohmann::json& j, RefContext& ctx) {
    p.onUp = parseBindings(j, ctx);
  });
  c.custom("onEnter", [](PointerEvents& p, const nlohmann::json& j, RefContext& ctx) {
    p.onEnter = parseBindings(j, ctx);
  });
  c.custom("onExit", [](PointerEvents& p, const nlohmann::json& j, RefContext& ctx) {
    p.onExit = parseBindings(j, ctx);
  });
  c.custom("onClick", [](PointerEvents& p, const nlohmann::json& j, RefContext& ctx) {
    p.onClick = parseBindings(j, ctx);
  });
}

KF_REGISTER(KeyControl) {
  c.field("keys", &KeyControl::keys);
  c.field("eachKeyAFinger", &KeyControl::eachKeyAFinger);
}

// No fields here, but the class must still be registered for the builder to create it by its type
// name.
KF_REGISTER(Modal) {}

}  // namespace kf
