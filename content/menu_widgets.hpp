#pragma once
// Small builders for the menu scenes: canvases, boxes, labels and buttons placed on the
// 1280 x 720 reference screen, and plain-colour sprites for artwork we draw in code.
#include <string>

#include "engine/core/engine.hpp"
#include "engine/image/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace content::menu_widgets {

engine::GameObject* canvas(engine::Scene& scene, const std::string& name);
// An empty layout object under parent.
engine::GameObject* object(engine::GameObject* parent, const std::string& name);
engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                     engine::Vec2 size, engine::Color color);
// A coloured box (an image without a sprite); returns its object.
engine::GameObject* box(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size, engine::Color color);
engine::Text* label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 anchor,
                    engine::Vec2 position, engine::Vec2 size, float fontSize);
// A button with its background image and a centred label child named "Text"; returns its object.
engine::GameObject* button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// Binds a button object's click to an operation of target, without argument.
void bind(engine::GameObject* button, engine::Component* target, const std::string& operation);
engine::SpritePtr solidSprite(const std::string& name, int width, int height, engine::Color color);

}  // namespace content::menu_widgets
