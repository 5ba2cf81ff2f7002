// The interface's drawables: what an image and a text put in the picture, sized by their
// object's rectangle (the engine places them, with their canvas).
#include "engine/ui/Ui.h"

namespace kf {

bool UiImage::emit(DrawItem& d) const {
  if (color.a <= 0) return false;
  const RectTransform* r = object->rect();
  d.kind = DrawItem::Kind::UiImage;
  d.size = r->resolvedSize();
  d.pivot = r->pivot;
  d.sprite = sprite;
  d.color = color;
  if (const Button* b = object->get<Button>()) {
    if (!b->interactable)
      d.color = d.color * b->disabledColor;
    else if (b->pressedBy > 0)
      d.color = d.color * b->pressedColor;
  }
  d.sliced = sliced;
  d.preserveAspect = preserveAspect;
  return true;
}

bool UiText::emit(DrawItem& d) const {
  if (text.empty()) return false;
  const RectTransform* r = object->rect();
  d.kind = DrawItem::Kind::UiText;
  d.size = r->resolvedSize();
  d.pivot = r->pivot;
  d.text = text;
  d.color = color;
  d.lineHeight = fontSize * 1.15f;
  d.fontPixels = float(fontSize);
  d.align = align;
  d.anchor = anchor;
  d.wrap = wrap;
  d.bold = bold;
  return true;
}

}  // namespace kf
