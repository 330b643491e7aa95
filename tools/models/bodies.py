"""Bodies dressed onto the game's own skeletons: the robot hero, the on-foot hero and the enemy
robots. The game builds their bones (child objects its animators move and its hit volumes ride
on); each root node here, named "<Bone>Look", is one rigid piece the game puts under the bone of
that name, in the bone's own space at a scale of 1.

glTF's left is +X, so a piece of a left limb sticks out towards +X.
"""

from gltf_writer import Model, Part
from shapes import block


class Pieces:
    """The model being made and its materials: each piece takes what it uses of them."""

    def __init__(self, **materials):
        self.m = Model()
        self.mat = {key: self.m.material(*value) if isinstance(value, tuple) else self.m.material(**value)
                    for key, value in materials.items()}
        self.made = {}

    def piece(self, bone, build, pivot=(0.0, 0.0, 0.0)):
        """One piece, built in the bone's space; its node stands at pivot (where it swings when
        a clip turns the piece itself). Pieces built alike (a left and a right foot) share their
        mesh, so the renderer draws both in one batch."""
        key = (build, pivot)
        if key not in self.made:
            parts = {name: Part(index) for name, index in self.mat.items()}
            build(parts)
            used = [p for p in parts.values() if p.indices]
            for part in used:
                part.positions = [tuple(v[k] - pivot[k] for k in range(3)) for v in part.positions]
            self.made[key] = self.m.mesh(bone + "Look", used)
        self.m.node(bone + "Look", translation=pivot if any(pivot) else None, mesh=self.made[key])

    def bare(self, bone):
        """A bone drawn by a piece on another (its stand-in is hidden all the same)."""
        self.m.node(bone + "Look")


def humanoid(p, hips, torso, head, arm, fist, leg, foot):
    """The pieces of the humanoid skeleton's eleven bones; arm(side) builds a left (1) or right (-1)
    arm."""
    for bone, build in (("Hips", hips), ("Torso", torso), ("Head", head), ("ArmL", arm(1)), ("ArmR", arm(-1)),
                        ("FistL", fist), ("FistR", fist), ("LegL", leg), ("LegR", leg), ("FootL", foot),
                        ("FootR", foot)):
        p.piece(bone, build)
    return p.m


def robot_hero():
    """The player's robot on the humanoid skeleton (a 1.8 m frame the game scales to 3.2 m):
    steel plates over dark joints, a glowing visor and chest core."""
    p = Pieces(paint=("Plating", (0.55, 0.6, 0.7, 1)), dark=("Joints", (0.16, 0.18, 0.22, 1)),
               glow=dict(name="Glow", colour=(0.2, 0.8, 1.0, 1), emission=(0.2, 0.8, 1.0)))

    def hips(q):
        block(q["paint"], (0, -0.12, 0), (0.44, 0.26), (0.52, 0.3), 0.2)
        q["dark"].box((0, 0.1, 0), (0.56, 0.07, 0.33))
        q["dark"].box((0, -0.16, 0.02), (0.2, 0.12, 0.26))

    def torso(q):
        q["dark"].box((0, 0.08, 0), (0.36, 0.18, 0.24))
        block(q["paint"], (0, 0.14, 0), (0.44, 0.28), (0.64, 0.36), 0.38)
        block(q["paint"], (0, 0.52, 0), (0.52, 0.3), (0.3, 0.22), 0.07)
        q["glow"].box((0, 0.37, 0.18), (0.14, 0.12, 0.03))
        for x in (-0.17, 0.17):
            q["dark"].box((x, 0.26, 0.165), (0.12, 0.05, 0.03))
        q["dark"].box((0, 0.34, -0.2), (0.36, 0.3, 0.1))
        q["dark"].box((0, 0.6, 0), (0.12, 0.06, 0.12))

    def head(q):
        block(q["paint"], (0, 0.0, 0), (0.22, 0.24), (0.28, 0.27), 0.22)
        block(q["paint"], (0, 0.22, 0), (0.28, 0.27), (0.16, 0.2), 0.07)
        q["glow"].box((0, 0.14, 0.135), (0.22, 0.06, 0.03))
        q["dark"].box((0, 0.05, 0.125), (0.15, 0.06, 0.04))
        for x in (-0.15, 0.15):
            q["dark"].cylinder((x, 0.13, 0), 0.05, 0.04, axis=0, sides=8)
        q["dark"].box((0.12, 0.32, -0.06), (0.02, 0.16, 0.02))

    def arm(side):
        def build(q):
            block(q["paint"], (0.03 * side, -0.09, 0), (0.22, 0.24), (0.17, 0.2), 0.17)
            q["dark"].cylinder((0, -0.22, 0), 0.055, 0.24, axis=1, sides=8)
            q["dark"].box((0, -0.35, 0), (0.12, 0.08, 0.12))
            block(q["paint"], (0, -0.66, 0), (0.12, 0.12), (0.16, 0.16), 0.28)
            q["glow"].box((0.08 * side, -0.52, 0), (0.015, 0.16, 0.04))
        return build

    def fist(q):
        q["dark"].box((0, -0.03, 0.01), (0.15, 0.15, 0.16))
        q["paint"].box((0, -0.03, 0.085), (0.155, 0.06, 0.03))

    def leg(q):
        q["dark"].cylinder((0, -0.02, 0), 0.07, 0.16, axis=0, sides=8)
        block(q["paint"], (0, -0.42, 0), (0.16, 0.18), (0.2, 0.22), 0.34)
        q["dark"].box((0, -0.46, 0.02), (0.14, 0.1, 0.14))
        block(q["paint"], (0, -0.8, 0), (0.2, 0.22), (0.17, 0.2), 0.32)
        q["paint"].box((0, -0.48, 0.1), (0.12, 0.12, 0.05))
        q["glow"].box((0, -0.62, 0.105), (0.06, 0.1, 0.01))

    def foot(q):
        q["dark"].box((0, 0.02, 0.05), (0.19, 0.08, 0.32))
        q["paint"].box((0, 0.07, 0.12), (0.15, 0.04, 0.16))

    return humanoid(p, hips, torso, head, arm, fist, leg, foot)


def brute(skin, cloth, hair, shirt=None):
    """The on-foot hero on the same skeleton: broad, in work trousers. With a shirt, the chest and
    upper arms wear it (the hero's orange vest, the hostage boy's shirt)."""

    def make():
        materials = dict(skin=("Skin", skin), cloth=("Trousers", cloth), dark=("Hair", hair))
        if shirt:
            materials["shirt"] = ("Shirt", shirt)
        p = Pieces(**materials)
        top = "shirt" if shirt else "skin"

        def hips(q):
            block(q["cloth"], (0, -0.13, 0), (0.46, 0.28), (0.5, 0.3), 0.24)
            q["dark"].box((0, 0.12, 0), (0.52, 0.06, 0.32))

        def torso(q):
            block(q[top], (0, 0.0, 0), (0.42, 0.26), (0.64, 0.34), 0.5)
            block(q[top], (0, 0.5, 0), (0.52, 0.28), (0.22, 0.18), 0.1)
            for x in (-0.12, 0.12):
                q[top].box((x, 0.38, 0.16), (0.22, 0.14, 0.05))
            q[top].box((0, 0.18, 0.13), (0.2, 0.2, 0.04))

        def head(q):
            block(q["skin"], (0, 0.0, 0), (0.2, 0.22), (0.24, 0.26), 0.26)
            block(q["dark"], (0, 0.22, -0.01), (0.26, 0.28), (0.2, 0.22), 0.08)
            q["dark"].box((0, 0.175, 0.125), (0.2, 0.03, 0.03))
            q["skin"].box((0, 0.12, 0.135), (0.04, 0.05, 0.04))
            q["skin"].box((0, 0.03, 0.06), (0.21, 0.08, 0.16))

        def arm(side):
            def build(q):
                block(q[top], (0.02 * side, -0.13, 0), (0.16, 0.17), (0.22, 0.22), 0.17)
                block(q[top], (0, -0.38, 0), (0.13, 0.13), (0.17, 0.17), 0.26)
                block(q["skin"], (0, -0.66, 0), (0.12, 0.12), (0.15, 0.15), 0.29)
            return build

        def fist(q):
            q["skin"].box((0, -0.02, 0), (0.16, 0.16, 0.16))

        def leg(q):
            block(q["cloth"], (0, -0.6, 0), (0.17, 0.19), (0.22, 0.24), 0.6)
            block(q["cloth"], (0, -0.66, 0), (0.2, 0.22), (0.18, 0.2), 0.06)
            block(q["skin"], (0, -0.82, 0), (0.14, 0.15), (0.15, 0.16), 0.17)

        def foot(q):
            q["skin"].box((0, 0.03, 0.05), (0.16, 0.07, 0.28))

        return humanoid(p, hips, torso, head, arm, fist, leg, foot)

    return make


def enemy_robot(paint):
    """An enemy robot on its own bones (engine's right is glTF's -X): a heavy frame with a red
    visor, a fist on the right arm the game swings and a gun pod on the chest, where it shoots from."""

    def make():
        p = Pieces(paint=("Plating", paint), dark=("Frame", (0.14, 0.14, 0.16, 1)),
                   glow=dict(name="Visor", colour=(1.0, 0.2, 0.1, 1), emission=(1.0, 0.15, 0.05)))

        def hips(q):
            block(q["paint"], (0, -0.22, 0), (0.66, 0.4), (0.9, 0.5), 0.4)
            q["dark"].box((0, 0.21, 0), (0.8, 0.08, 0.46))

        def shin(q):
            q["dark"].cylinder((0, 0.45, 0), 0.13, 0.32, axis=0, sides=8)
            block(q["paint"], (0, 0.05, 0), (0.28, 0.32), (0.34, 0.38), 0.36)
            q["dark"].box((0, 0.0, 0.04), (0.26, 0.16, 0.26))
            block(q["paint"], (0, -0.47, 0), (0.38, 0.42), (0.3, 0.34), 0.42)
            q["dark"].box((0, -0.5, 0.1), (0.38, 0.1, 0.62))
            q["glow"].box((0, -0.2, 0.175), (0.1, 0.06, 0.01))

        def chest(q):
            q["dark"].box((0, -0.5, 0), (0.62, 0.3, 0.4))
            block(q["paint"], (0, -0.36, 0), (0.8, 0.5), (1.15, 0.66), 0.66)
            block(q["paint"], (0, 0.3, 0), (1.0, 0.56), (0.6, 0.44), 0.12)
            q["glow"].box((0, 0.04, 0.33), (0.3, 0.16, 0.03))
            for x in (-0.33, 0.33):
                q["dark"].box((x, 0.12, 0.325), (0.16, 0.1, 0.03))
            q["dark"].box((0, -0.02, -0.36), (0.7, 0.5, 0.14))
            # The gun pod beside the right arm, its barrel ending where the shots start.
            q["paint"].box((-0.45, -0.06, 0.42), (0.22, 0.22, 0.3))
            q["dark"].cylinder((-0.45, -0.06, 0.66), 0.07, 0.5, axis=2, sides=8)

        def head(q):
            block(q["paint"], (0, -0.2, 0), (0.4, 0.42), (0.46, 0.44), 0.32)
            block(q["paint"], (0, 0.12, 0), (0.46, 0.44), (0.2, 0.3), 0.1)
            q["glow"].box((0, 0.0, 0.225), (0.36, 0.07, 0.03))
            q["dark"].box((0, -0.13, 0.21), (0.26, 0.1, 0.06))
            for x in (-0.24, 0.24):
                q["dark"].box((x, -0.05, 0), (0.06, 0.2, 0.22))

        def pad(side):
            return lambda q: block(q["paint"], (0.06 * side, -0.16, 0), (0.42, 0.44), (0.32, 0.34), 0.32)

        def arm(side):
            # The whole arm on the shoulder, bent as the right arm's bones are, so it swings as one
            # from there; the right arm's bones keep their strike volume where they are.
            def build(q):
                pad(side)(q)
                block(q["dark"], (0, -0.65, 0), (0.2, 0.2), (0.24, 0.24), 0.55)
                block(q["paint"], (0, -1.05, 0.15), (0.24, 0.24), (0.28, 0.3), 0.5)
                q["glow"].box((0.14 * side, -0.85, 0.15), (0.01, 0.2, 0.08))
                q["dark"].box((0, -1.1, 0.4), (0.3, 0.3, 0.32))
                q["paint"].box((0, -1.1, 0.57), (0.3, 0.1, 0.04))
            return build

        p.piece("Hips", hips)
        # The legs swing from the hip, half a metre above their bones.
        p.piece("LeftShin", shin, (0.0, 0.5, 0.0))
        p.piece("RightShin", shin, (0.0, 0.5, 0.0))
        p.piece("Chest", chest)
        p.piece("Head", head)
        p.piece("LeftShoulder", arm(1))
        p.piece("RightShoulder", arm(-1))
        for bone in ("RightUpperArm", "RightForearm", "RightFist"):
            p.bare(bone)
        return p.m

    return make


def bat():
    """The hero's baseball bat ("BaseballBatLook"), centred on the game's bat object."""
    m = Model()
    wood = Part(m.material("Wood", (0.62, 0.42, 0.2, 1)))
    # The fist is above the bat's middle: the handle up, the barrel hanging down.
    wood.cylinder((0, -0.14, 0), 0.055, 0.56, axis=1, sides=8)
    wood.cylinder((0, 0.28, 0), 0.03, 0.32, axis=1, sides=6)
    grip = Part(m.material("Grip", (0.1, 0.1, 0.1, 1)))
    grip.cylinder((0, 0.36, 0), 0.034, 0.18, axis=1, sides=6)
    m.node("BaseballBatLook", mesh=m.mesh("BaseballBatLook", [wood, grip]))
    return m


def rifle():
    """The hero's rifle ("RifleLook"), along the arm's reach, its grip where the fist holds it."""
    m = Model()
    metal = Part(m.material("Gunmetal", (0.16, 0.17, 0.19, 1)))
    metal.box((0, 0.0, 0.05), (0.09, 0.14, 0.5))
    metal.cylinder((0, 0.03, 0.5), 0.025, 0.45, axis=2, sides=6)
    metal.box((0, -0.12, -0.15), (0.06, 0.16, 0.07))
    metal.box((0, 0.1, 0.05), (0.04, 0.05, 0.22))
    stock = Part(m.material("Stock", (0.4, 0.27, 0.14, 1)))
    block(stock, (0, -0.1, -0.38), (0.07, 0.26), (0.08, 0.2), 0.16)
    stock.box((0, -0.06, 0.3), (0.08, 0.08, 0.2))
    m.node("RifleLook", mesh=m.mesh("RifleLook", [metal, stock]))
    return m
