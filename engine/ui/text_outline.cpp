/*
 * Builds an outline from four copies of a text, held by one object beside it, and keeps them
 * matched to the source. add creates the objects and runs the first update; after that lateUpdate
 * copies box, style and words from the source each time. The copies stretch over the holder, so
 * only the holder has to follow the text's box.
 */
#include "engine/ui/text_outline.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

TextOutline* TextOutline::add(Text& text, const Color& color, float width) {
  Transform* parent = text.transform().parent();
  GameObject* holder = GameObject::create(text.gameObject().name() + "Outline");
  // The same parent is needed because the copied anchors are fractions of the parent's box.
  holder->transform().setParent(parent, false);
  holder->transform().setSiblingIndex(text.transform().siblingIndex());
  auto* outline = holder->addComponent<TextOutline>();
  outline->source = &text;
  outline->color = color;
  outline->width = width;
  for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    GameObject* g = GameObject::create("Copy");
    g->transform().setParent(&holder->transform(), false);
    RectTransform& r = rectTransformOf(*g);
    r.stretch();
    r.anchoredPosition = corner;  // scaled by the width each frame
    outline->copies_.push_back(g->addComponent<Text>());
  }
  // Fills the copies at once, so they have words and offsets before the next regular update.
  outline->lateUpdate();
  return outline;
}

void TextOutline::lateUpdate() {
  const Text* text = source.get();
  const bool shown = text && text->isActiveAndEnabled();
  if (text) {
    // The holder takes the text's box and scale, so the copies sit exactly round its words.
    RectTransform& from = rectTransformOf(text->gameObject());
    RectTransform& to = rectTransformOf(gameObject());
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    transform().setLocalPosition(text->transform().localPosition());
    transform().setLocalScale(text->transform().localScale());
  }
  for (const Ref<Text>& ref : copies_) {
    Text* copy = ref.get();
    if (!copy) continue;
    // A text that is gone or inactive leaves its copies without words; the objects themselves
    // stay.
    copy->text = shown ? text->text : std::string();
    if (!shown) continue;
    copy->fontSize = text->fontSize;
    copy->bold = text->bold;
    copy->alignment = text->alignment;
    copy->wrap = text->wrap;
    // The alphas multiply, so the outline fades with its text: 0.8 over a text at 0.5 gives 0.4.
    copy->color = {color.r, color.g, color.b, color.a * text->color.a};
    RectTransform& r = rectTransformOf(copy->gameObject());
    // Only the sign of the old offset is read, so with a positive width each copy keeps its
    // corner: (-1, 1) at width 4 becomes (-4, 4).
    r.anchoredPosition = {r.anchoredPosition.x < 0 ? -width : width, r.anchoredPosition.y < 0 ? -width : width};
  }
}

}  // namespace engine
