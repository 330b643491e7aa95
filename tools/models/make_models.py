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
from shapes import block, extrude, lamps, plate, underbody, wheels  # noqa: E402
import bodies  # noqa: E402
import districts  # noqa: E402
import machines  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "models")


def street_flyer():
    """The first vehicle: a rounded yellow hatchback with a short nose and a tall glass cabin."""
    m = Model()
    paint = Part(m.material("Paint", (0.95, 0.8, 0.1, 1)))
    extrude(paint, [(2.1, 0.35), (2.1, 0.8), (1.2, 0.95), (-1.9, 0.95), (-2.1, 0.8), (-2.1, 0.35)], 1.9)
    glass = Part(m.material("Glass", (0.12, 0.16, 0.22, 1)))
    extrude(glass, [(1.15, 0.95), (0.45, 1.55), (-1.6, 1.55), (-1.95, 0.95)], 1.7)
    roof = Part(m.material("Trim", (0.15, 0.15, 0.17, 1)))
    roof.box((0, 1.57, -0.55), (1.5, 0.06, 1.9))
    roof.box((0, 0.4, 2.12), (1.7, 0.18, 0.1))
    root = m.node("Body", mesh=m.mesh("Body", [paint, glass, roof, underbody(m, 2.0, -2.0)] + lamps(m, 2.12, -2.12, 0.7, 0.6)))
    wheels(m, root)
    return m


def sky_cruiser():
    """The second vehicle: a red minibus, long and tall, with a band of windows and a roof rack."""
    m = Model()
    paint = Part(m.material("Paint", (0.85, 0.15, 0.15, 1)))
    extrude(paint, [(2.2, 0.35), (2.25, 1.0), (1.7, 2.2), (-2.2, 2.2), (-2.25, 0.35)], 2.0)
    glass = Part(m.material("Glass", (0.12, 0.16, 0.22, 1)))
    extrude(glass, [(1.85, 1.25), (1.5, 1.95), (-2.0, 1.95), (-2.0, 1.25)], 2.04)
    stripe = Part(m.material("Stripe", (0.95, 0.95, 0.9, 1)))
    stripe.box((0, 1.05, -0.1), (2.03, 0.12, 4.2))
    rack = Part(m.material("Rack", (0.2, 0.2, 0.22, 1)))
    for x in (-0.8, 0.8):
        rack.box((x, 2.32, -0.3), (0.08, 0.08, 3.0))
    for z in (-1.5, -0.3, 0.9):
        rack.box((0, 2.28, z), (1.7, 0.06, 0.08))
    root = m.node("Body", mesh=m.mesh("Body", [paint, glass, stripe, rack, underbody(m, 2.1, -2.1)] +
                                      lamps(m, 2.25, -2.26, 0.75, 0.7)))
    wheels(m, root, radius=0.42)
    return m


def thunder_wing():
    """The third vehicle: a low blue wedge of a sports car with a rear spoiler and twin exhausts."""
    m = Model()
    paint = Part(m.material("Paint", (0.15, 0.4, 0.9, 1)))
    extrude(paint, [(2.3, 0.35), (2.3, 0.55), (0.6, 0.85), (-2.0, 0.9), (-2.2, 0.75), (-2.2, 0.35)], 2.0)
    glass = Part(m.material("Glass", (0.1, 0.12, 0.18, 1)))
    extrude(glass, [(0.7, 0.84), (0.0, 1.25), (-0.9, 1.25), (-1.6, 0.9)], 1.5)
    trim = Part(m.material("Carbon", (0.08, 0.08, 0.1, 1)))
    trim.box((0, 1.2, -2.0), (1.9, 0.06, 0.45))
    for x in (-0.75, 0.75):
        trim.box((x, 1.0, -2.0), (0.08, 0.35, 0.3))
    exhaust = Part(m.material("Exhaust", (1.0, 0.5, 0.15, 1), emission=(1.0, 0.45, 0.1)))
    for x in (-0.35, 0.35):
        exhaust.cylinder((x, 0.48, -2.22), 0.09, 0.06, axis=2, sides=8)
    root = m.node("Body", mesh=m.mesh("Body", [paint, glass, trim, exhaust, underbody(m, 2.15, -2.05)] +
                                      lamps(m, 2.31, -2.21, 0.5, 0.7)))
    wheels(m, root, radius=0.38)
    return m


def wings(span, chord, sweep, colour, tip):
    """A pair of wings for the flight mode (the game scales their node to fold them): a straight,
    swept or delta plan, with glowing tips."""

    def make():
        m = Model()
        skin = Part(m.material("Wing", colour))
        lights = Part(m.material("WingTips", tip, emission=tip[:3]))
        half = span / 2
        for side in (1, -1):
            x0, x1 = 0.9 * side, half * side
            plate(skin, [(x0, chord / 2), (x1, chord / 2 - sweep), (x1, chord / 2 - sweep - chord * 0.45),
                         (x0, -chord / 2)], 0, 0.12)
            lights.box((x1, 0, chord / 2 - sweep - chord * 0.22), (0.12, 0.16, chord * 0.4))
        skin.box((0, 0, 0), (1.8, 0.14, chord * 0.8))
        m.node("WingPair", mesh=m.mesh("WingPair", [skin, lights]))
        return m

    return make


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

    # Hair and shoes are dark like the trousers, so a person stays three parts to draw.
    top, flesh, legs = Part(shirt), Part(skin_colour), Part(trousers)
    block(top, (0, 1.08, 0), (0.4, 0.24), (0.48, 0.27), 0.5, bone=joint["Spine"])
    legs.box((0, 1.0, 0), (0.42, 0.2, 0.25), bone=joint["Hips"])
    flesh.box((0, 1.6, 0), (0.1, 0.06, 0.1), bone=joint["Spine"])
    block(flesh, (0, 1.63, 0), (0.2, 0.22), (0.24, 0.25), 0.27, bone=joint["Head"])
    flesh.box((0, 1.74, 0.13), (0.04, 0.05, 0.03), bone=joint["Head"])
    block(legs, (0, 1.88, -0.01), (0.26, 0.27), (0.2, 0.2), 0.06, bone=joint["Head"])
    legs.box((0, 1.76, -0.11), (0.25, 0.22, 0.06), bone=joint["Head"])
    for side, x in (("L", 1), ("R", -1)):
        top.box((0.31 * x, 1.42, 0), (0.13, 0.26, 0.13), bone=joint["Arm." + side])
        flesh.box((0.31 * x, 1.12, 0), (0.11, 0.34, 0.11), bone=joint["Arm." + side])
        flesh.box((0.31 * x, 0.9, 0.01), (0.1, 0.1, 0.11), bone=joint["Arm." + side])
        legs.box((0.12 * x, 0.5, 0), (0.17, 0.9, 0.17), bone=joint["Leg." + side])
        legs.box((0.12 * x, 0.04, 0.04), (0.18, 0.08, 0.28), bone=joint["Leg." + side])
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
    # Everything under the top of the box the game collides with (y = 20), so a car flying over a
    # roof never passes through its plant room.
    walls.box((0, 9.25, 0), (10, 18.5, 10), uv_scale=(4, 6.5))
    top = Part(roof)
    top.box((0, 18.65, 0), (10.1, 0.3, 10.1))
    top.box((2, 19.4, -2), (2, 1.2, 2))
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


MODELS = {"car": car, "figure": figure, "building": building, "marker_ring": marker_ring,
          "street_flyer": street_flyer, "sky_cruiser": sky_cruiser, "thunder_wing": thunder_wing,
          "street_flyer_wings": wings(7.0, 1.6, 0.2, (0.92, 0.92, 0.96, 1), (0.2, 0.9, 1.0, 1)),
          "sky_cruiser_wings": wings(8.0, 1.8, 0.0, (0.95, 0.95, 0.95, 1), (1.0, 0.3, 0.2, 1)),
          "thunder_wing_wings": wings(6.4, 2.4, 1.4, (0.2, 0.22, 0.3, 1), (0.3, 0.6, 1.0, 1)),
          "robot_hero": bodies.robot_hero,
          "hero": bodies.brute((0.78, 0.56, 0.42, 1), (0.2, 0.24, 0.3, 1), (0.12, 0.09, 0.07, 1), (0.9, 0.42, 0.1, 1)),
          "kid": bodies.brute((0.9, 0.72, 0.58, 1), (0.2, 0.3, 0.6, 1), (0.3, 0.18, 0.08, 1), (0.9, 0.3, 0.3, 1)),
          "bat": bodies.bat, "rifle": bodies.rifle,
          "enemy_robot": bodies.enemy_robot((0.7, 0.12, 0.1, 1)),
          "enemy_robot_half": bodies.enemy_robot((0.85, 0.35, 0.1, 1)),
          "robot_bike": machines.robot_bike, "robot_car": machines.robot_car, "robot_heli": machines.robot_heli,
          "enemy_copter": machines.gunship((0.33, 0.38, 0.2, 1), (0.7, 0.12, 0.1, 1)),
          "tank": machines.tank, "copter_wreck": machines.copter_wreck, "tank_wreck": machines.tank_wreck, "water": machines.water,
          "traffic_car": machines.traffic_car, "police_car": machines.police_car, "car_wreck": machines.car_wreck,
          "police_copter": machines.gunship((0.12, 0.14, 0.3, 1), (0.92, 0.92, 0.94, 1)),
          **districts.MODELS}


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for name in names or MODELS:
        model = MODELS[name]()
        data = model.glb()
        with open(os.path.join(OUT, name + ".glb"), "wb") as f:
            f.write(data)
        # What it costs to draw: triangles, and parts (one draw each) over every node with a mesh.
        used = [model.meshes[n["mesh"]]["primitives"] for n in model.nodes if "mesh" in n]
        triangles = sum(model.accessors[p["indices"]]["count"] // 3 for prims in used for p in prims)
        print("%s.glb: %d bytes, %d triangles, %d parts" % (name, len(data), triangles, sum(len(p) for p in used)))


if __name__ == "__main__":
    main(sys.argv[1:])
