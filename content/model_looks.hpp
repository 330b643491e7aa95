#pragma once
// Models put on the game's own objects. A template builds its bones, wheels, rotors and turrets
// (the objects the game moves and searches for) and the model only dresses them: the model's
// root nodes named "<Part>Look" go under the object's part of that name, the others under the
// object itself, and the parts' stand-in primitives are no longer drawn. Nothing the game reads
// (colliders, bodies, tags, names, child order before the look) changes.
#include <string>

#include "engine/core/engine.hpp"

namespace content::looks {

// Dresses the object in the model, each piece at `scale` (a skeleton built at that scale). False,
// with an error line and the primitives left drawn, when the model does not load.
bool dress(engine::GameObject& object, const std::string& model, float scale = 1);

// Gives every part of the model under the object that is made of the named material this colour
// (a person's shirt, a car's paint), keeping its alpha.
void recolour(engine::GameObject& object, const std::string& model, const std::string& material, engine::Color color);

// Stops drawing the object's own primitives (with `below`, its descendants' too); model parts and
// colliders stay.
void hidePrimitives(engine::GameObject& object, bool below = false);

// A helicopter drawn by a gunship model ("enemy_copter", "police_copter"): the cabin, tail and
// rotor objects the pieces go on are made where the helicopter has none, its stand-ins stop
// drawing and the rotors turn.
bool gunship(engine::GameObject& copter, const std::string& model);

// Dresses a block (an object drawn as a box primitive, its collider the same box) in a model made
// to fill a box of modelSize standing on its origin, stretched over the block's box, which then
// stops drawing. Returns the look's holder, or null (the box left drawn) when the model does not
// load or the object is no box.
engine::GameObject* fitBox(engine::GameObject& block, const std::string& model, engine::Vec3 modelSize);

// Lays tiles of the "water" model over the top of a water volume (a box whose primitive stands in
// for the sea), which then stops drawing; the volume and its trigger stay as they are.
void water(engine::GameObject& volume);

// Turns the part's child round and round about its own axis on an Animator of the part's own
// (so the machine's own Animator, if any, never hears of it): rotors that no physics turns.
void spin(engine::GameObject& part, const std::string& child, engine::Vec3 axis, float turnsPerSecond);

}  // namespace content::looks
