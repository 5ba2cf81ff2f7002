// The world's drawables: what a sprite and a text put in the picture (the engine places them).
#include "engine/render/Render.h"

namespace kf {

bool SpriteRenderer::emit(DrawItem& d) const {
  if (sprite.empty() && color.a <= 0) return false;
  d.kind = DrawItem::Kind::Sprite;
  d.size = size;
  d.pivot = pivot;
  d.sprite = sprite;
  d.color = color;
  d.flipX = flipX;
  d.flipY = flipY;
  d.tiling = tiling;
  d.sortingOrder = sortingOrder;
  return true;
}

bool TextMesh::emit(DrawItem& d) const {
  if (text.empty()) return false;
  d.kind = DrawItem::Kind::Text;
  d.text = text;
  d.color = color;
  d.lineHeight = lineHeight();
  d.fontPixels = float(fontSize);
  d.align = align;
  d.anchor = anchor;
  d.bold = bold;
  d.sortingOrder = sortingOrder;
  return true;
}

}  // namespace kf
