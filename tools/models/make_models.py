#!/usr/bin/env python3
"""Makes the sample low-poly models under content/models/ (binary glTF). Run from anywhere:

    python3 tools/models/make_models.py            # writes every model
    python3 tools/models/make_models.py car        # only the named ones

The files are committed; the build and the tests never run this. To add a model, write a
function below that builds a gltf_writer.Model and returns it, add it to MODELS under the name
the game loads it by (content asks for it as attachModel(object, "name")), run the script and
commit the .glb. Node names become the names of child objects (animation paths and code find
parts by them), so name the parts the game moves: wheels, turrets, rotors, bones.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gltf_writer import Model, Part, png, quat_x, translation_inverse  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "models")


def car():
    """A hatchback: a body with a cabin and lights, four wheels as child nodes that turn and steer."""
    m = Model()
    paint = m.material("Paint", (0.8, 0.1, 0.08, 1))
    glass = m.material("Glass", (0.12, 0.16, 0.22, 1))
    lights = m.material("Lights", (1, 0.95, 0.8, 1), emission=(1.0, 0.9, 0.7))
    tyre = m.material("Tyre", (0.06, 0.06, 0.06, 1))
    rim = m.material("Rim", (0.7, 0.7, 0.72, 1))

    body = Part(paint)
    body.box((0, 0.55, 0), (1.8, 0.5, 4.0))
    body.box((0, 0.95, -0.25), (1.6, 0.35, 2.1))
    cabin = Part(glass)
    cabin.box((0, 0.97, -0.25), (1.62, 0.3, 1.9))
    front = Part(lights)
    for x in (-0.6, 0.6):
        front.box((x, 0.6, 2.0), (0.35, 0.15, 0.04))
    root = m.node("Body", mesh=m.mesh("Body", [body, cabin, front]))

    wheel_tyre = Part(tyre)
    wheel_tyre.cylinder((0, 0, 0), 0.36, 0.26, axis=0, sides=14)
    wheel_rim = Part(rim)
    wheel_rim.cylinder((0, 0, 0), 0.2, 0.28, axis=0, sides=8)
    wheel = m.mesh("Wheel", [wheel_tyre, wheel_rim])
    # glTF's left is +X for a model facing +Z.
    for name, x, z in (("Wheel.FL", 0.85, 1.3), ("Wheel.FR", -0.85, 1.3), ("Wheel.RL", 0.85, -1.3),
                       ("Wheel.RR", -0.85, -1.3)):
        m.node(name, parent=root, translation=(x, 0.36, z), mesh=wheel)
    return m


def figure():
    """A person of 1.9 m skinned to seven bones, with a looping "Walk"."""
    m = Model()
    shirt = m.material("Shirt", (0.2, 0.35, 0.75, 1))
    skin_colour = m.material("Skin", (0.9, 0.7, 0.55, 1))
    trousers = m.material("Trousers", (0.18, 0.18, 0.22, 1))

    root = m.node("Figure")
    # Bones: name, parent, position relative to the parent (world positions kept for the binds).
    bones = [("Hips", None, (0, 1.0, 0)), ("Spine", "Hips", (0, 0.15, 0)), ("Head", "Spine", (0, 0.5, 0)),
             ("Arm.L", "Spine", (0.3, 0.4, 0)), ("Arm.R", "Spine", (-0.3, 0.4, 0)),
             ("Leg.L", "Hips", (0.12, -0.05, 0)), ("Leg.R", "Hips", (-0.12, -0.05, 0))]
    index, world = {}, {}
    for name, parent, at in bones:
        base = world[parent] if parent else (0, 0, 0)
        world[name] = tuple(base[k] + at[k] for k in range(3))
        index[name] = m.node(name, parent=index[parent] if parent else root, translation=at)
    joint = {name: i for i, (name, _, _) in enumerate(bones)}

    top, flesh, legs = Part(shirt), Part(skin_colour), Part(trousers)
    top.box((0, 1.32, 0), (0.46, 0.5, 0.26), bone=joint["Spine"])
    legs.box((0, 1.0, 0), (0.42, 0.2, 0.25), bone=joint["Hips"])
    flesh.box((0, 1.78, 0), (0.24, 0.26, 0.24), bone=joint["Head"])
    for side, x in (("L", 1), ("R", -1)):
        top.box((0.31 * x, 1.42, 0), (0.13, 0.26, 0.13), bone=joint["Arm." + side])
        flesh.box((0.31 * x, 1.12, 0), (0.11, 0.34, 0.11), bone=joint["Arm." + side])
        legs.box((0.12 * x, 0.48, 0), (0.17, 0.92, 0.17), bone=joint["Leg." + side])
    skin = m.skin("Figure", [index[n] for n, _, _ in bones], [translation_inverse(*world[n]) for n, _, _ in bones])
    m.node("Body", parent=root, mesh=m.mesh("Body", [top, flesh, legs]), skin=skin)

    times = [0, 0.25, 0.5, 0.75, 1.0]
    swing = [0, 30, 0, -30, 0]
    channels = []
    for name, sign in (("Leg.L", 1), ("Leg.R", -1), ("Arm.L", -1), ("Arm.R", 1)):
        channels.append((index[name], "rotation", times, [quat_x(a * sign) for a in swing]))
    m.animation("Walk", channels)
    return m


def building():
    """A block of flats with rows of windows (a repeated picture) and a flat roof."""
    m = Model()

    def windows(x, y):
        # 32 x 32: a wall with one window, so the picture repeats into rows.
        if 6 <= x < 26 and 8 <= y < 26:
            return (70, 95, 125, 255) if y > 12 else (120, 150, 180, 255)
        return (205, 195, 175, 255)

    wall = m.material("Wall", (1, 1, 1, 1), texture=png(32, 32, windows))
    roof = m.material("Roof", (0.35, 0.33, 0.32, 1))
    walls = Part(wall)
    walls.box((0, 10, 0), (10, 20, 10), uv_scale=(4, 7))
    top = Part(roof)
    top.box((0, 20.15, 0), (10.4, 0.3, 10.4))
    top.box((2, 21, -2), (2, 1.5, 2))
    m.node("Building", mesh=m.mesh("Building", [walls, top]))
    return m


def marker_ring():
    """A glowing ring on the ground for pick-up and finish points: an open band the player drives through."""
    m = Model()
    glow = m.material("Glow", (0.25, 1.0, 0.4, 0.8), unlit=True, blend=True, double_sided=True,
                      extras={"surface": "marker"})
    band = Part(glow)
    band.ring(3.0, 0.2, 1.5, sides=32)
    m.node("Ring", mesh=m.mesh("Ring", [band]))
    return m


MODELS = {"car": car, "figure": figure, "building": building, "marker_ring": marker_ring}


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for name in names or MODELS:
        data = MODELS[name]().glb()
        with open(os.path.join(OUT, name + ".glb"), "wb") as f:
            f.write(data)
        print("%s.glb: %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main(sys.argv[1:])
