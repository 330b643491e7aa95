#pragma once
// A dark outline round another text, so its words stay readable over a bright picture: copies
// of the text in the outline's colour, moved by `width` towards each corner, on an object placed
// just before the text among its siblings (so they are drawn first, under it). The copies follow
// the text's words, size, style and box every frame, so code that writes or animates the text
// needs to know nothing of its outline.
#include "engine/ui/text.hpp"

namespace engine {

class TextOutline : public Component {
 public:
  Ref<Text> source;
  Color color{0, 0, 0, 0.85f};
  float width = 4;  // reference units

  // Outlines `text` (an object under a parent): the outline object goes just before it.
  static TextOutline* add(Text& text, const Color& color, float width);

  void lateUpdate() override;

 private:
  std::vector<Ref<Text>> copies_;
};

}  // namespace engine
