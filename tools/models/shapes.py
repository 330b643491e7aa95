"""Low-poly shapes shared by the model makers: convex faces and prisms, side profiles extruded
across a body, plates, tapered blocks, and the wheels and lamps of road vehicles.

Coordinates are glTF's (see gltf_writer): +Y up, the front facing +Z, the model's left at +X.
"""

from gltf_writer import Part

def _sub(a, b):
    return tuple(a[k] - b[k] for k in range(3))


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(v):
    n = sum(c * c for c in v) ** 0.5 or 1.0
    return tuple(c / n for c in v)


def face(part, corners, inside, bone=None):
    """A flat convex face, wound so that it faces away from the point inside."""
    n = _unit(_cross(_sub(corners[1], corners[0]), _sub(corners[2], corners[0])))
    mid = tuple(sum(c[k] for c in corners) / len(corners) for k in range(3))
    if sum(n[k] * (mid[k] - inside[k]) for k in range(3)) < 0:
        corners = list(reversed(corners))
        n = tuple(-c for c in n)
    first = [part.vertex(c, n, bone=bone) for c in corners]
    for i in range(1, len(first) - 1):
        part.indices += [first[0], first[i], first[i + 1]]


def prism(part, a, b, inside, bone=None):
    """Two matching convex caps joined by their sides."""
    face(part, a, inside, bone)
    face(part, b, inside, bone)
    for i in range(len(a)):
        j = (i + 1) % len(a)
        face(part, [a[i], a[j], b[j], b[i]], inside, bone)


def extrude(part, outline, width, centre_x=0.0):
    """A convex side profile, outline as (z, y) points in order, extruded across x: car bodies,
    cabins, wings seen end on. Width is along x, centred on centre_x."""
    left = [(centre_x + width / 2, y, z) for z, y in outline]
    right = [(centre_x - width / 2, y, z) for z, y in outline]
    inside = (centre_x, sum(y for _, y in outline) / len(outline), sum(z for z, _ in outline) / len(outline))
    prism(part, left, right, inside)


def plate(part, outline, y, thickness):
    """A flat convex plate seen from above, outline as (x, z) points: wings, fins."""
    top = [(x, y + thickness / 2, z) for x, z in outline]
    bottom = [(x, y - thickness / 2, z) for x, z in outline]
    inside = (sum(x for x, _ in outline) / len(outline), y, sum(z for _, z in outline) / len(outline))
    prism(part, top, bottom, inside)


# The wheels stand where the car physics puts them (their controller poses them every frame);
# glTF's left is +X for a model facing +Z.
WHEELS = (("Wheel.FL", 0.85, 1.35), ("Wheel.FR", -0.85, 1.35), ("Wheel.RL", 0.85, -1.3), ("Wheel.RR", -0.85, -1.3))


def wheels(m, root, radius=0.4, width=0.3):
    tyre = Part(m.material("Tyre", (0.06, 0.06, 0.06, 1)))
    tyre.cylinder((0, 0, 0), radius, width, axis=0, sides=14)
    rim = Part(m.material("Rim", (0.75, 0.75, 0.78, 1)))
    rim.cylinder((0, 0, 0), radius * 0.55, width + 0.02, axis=0, sides=8)
    # Spokes show the wheel turning.
    spokes = Part(m.material("Hub", (0.25, 0.25, 0.28, 1)))
    spokes.box((0, 0, 0), (width + 0.04, radius * 1.0, 0.08))
    spokes.box((0, 0, 0), (width + 0.04, 0.08, radius * 1.0))
    mesh = m.mesh("Wheel", [tyre, rim, spokes])
    for name, x, z in WHEELS:
        m.node(name, parent=root, translation=(x, 0.35, z), mesh=mesh)


# Without a floor the road and its markings show through the gap under a body, in the chase view
# as if something hung beneath it.
def underbody(m, front_z, back_z, width=1.34, bottom=0.12, top=0.4):
    """The dark floor pan between the wheels, 0.17 m over the ground the tyres stand on (y = -0.05
    for wheels of 0.4 at 0.35), from bumper to bumper."""
    pan = Part(m.material("Underbody", (0.07, 0.07, 0.08, 1)))
    pan.box((0, (bottom + top) / 2, (front_z + back_z) / 2), (width, top - bottom, front_z - back_z))
    return pan


def lamps(m, front_z, back_z, y, spread):
    head = Part(m.material("Headlights", (1, 0.95, 0.8, 1), emission=(1.0, 0.9, 0.7)))
    tail = Part(m.material("Taillights", (0.9, 0.1, 0.05, 1), emission=(0.8, 0.05, 0.02)))
    for x in (-spread, spread):
        head.box((x, y, front_z), (0.36, 0.14, 0.05))
        tail.box((x, y, back_z), (0.36, 0.12, 0.05))
    return [head, tail]


def block(part, centre, bottom, top, height, bone=None):
    """A block standing on its bottom face that narrows (or widens) to its top: bottom and top are
    (x, z) sizes, centre is the middle of the bottom face. Torsos, helmets, shins, turrets."""
    cx, cy, cz = centre
    def ring(size, y):
        hx, hz = size[0] / 2, size[1] / 2
        return [(cx - hx, y, cz - hz), (cx + hx, y, cz - hz), (cx + hx, y, cz + hz), (cx - hx, y, cz + hz)]
    prism(part, ring(bottom, cy), ring(top, cy + height), (cx, cy + height / 2, cz), bone)

