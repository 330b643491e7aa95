"""The districts' own buildings and props: the sea port's warehouses, container stacks, quay edge,
cranes and ships, and the robot district's factory halls, workshops, chimneys, tanks, pipes and
fences. Each stands on its origin (y = 0 is the ground, or the waterline for a ship) and is one
node, so every copy in the city is drawn in one batch per material.

The blocks of both districts are the game's own boxes: a model made for a block fills the box's
size given in its docstring, and the game stretches it over each box, so nothing drawn stands
above or outside what collides.
"""

import math

from gltf_writer import Model, Part, png
from shapes import face, prism

# Shipping containers' paints: a port reads by its many colours.
CONTAINER_COLOURS = (("ContainerRed", (0.72, 0.16, 0.12, 1)), ("ContainerBlue", (0.14, 0.3, 0.62, 1)),
                     ("ContainerGreen", (0.18, 0.5, 0.3, 1)), ("ContainerOrange", (0.9, 0.5, 0.12, 1)),
                     ("ContainerWhite", (0.86, 0.86, 0.82, 1)), ("ContainerTeal", (0.1, 0.5, 0.55, 1)))


def ribs(x, y):
    """Corrugated steel, 16 x 16: ribs running up and down, a darker seam at the bottom."""
    if y >= 14:
        return (150, 150, 150, 255)
    shade = (255, 230, 200, 215)[x % 4]
    return (shade, shade, shade, 255)


def slats(x, y):
    """A roller door's slats, 16 x 16: light and dark bands across."""
    v = 150 if y % 4 == 0 else 200
    return (v, v, v, 255)


def brick(x, y):
    """Brick with a high factory window, 32 x 32, so the window repeats into a row per storey."""
    if 4 <= x < 28 and 6 <= y < 18:
        if x in (15, 16) or y == 12:
            return (60, 60, 62, 255)
        return (90, 120, 140, 255) if y < 12 else (120, 150, 165, 255)
    mortar = y % 4 == 0 or (x + (8 if (y // 4) % 2 else 0)) % 16 == 0
    return (190, 180, 170, 255) if mortar else (155, 72, 50, 255)


def concrete(x, y):
    """Panels of concrete with a strip window, 32 x 32."""
    if 2 <= x < 30 and 10 <= y < 18:
        return (70, 95, 115, 255) if x % 8 else (50, 50, 52, 255)
    v = 200 if x == 0 or y == 0 else 185
    return (v, v - 4, v - 10, 255)


# The renderer lights and shadows each vertex, so a big face is cut into cells no larger than
# this: a wall of four corners would take the shade of whichever corner a shadow falls on.
CELL = 4.0


def sheet(part, a, b, d, inside, uv=(1.0, 1.0), cell=CELL):
    """A flat parallelogram from corner a along a->b and a->d, cut into cells of at most `cell`
    metres, facing away from the point inside; uv is how often the texture repeats along each."""
    du = tuple(b[k] - a[k] for k in range(3))
    dv = tuple(d[k] - a[k] for k in range(3))
    nu = max(1, math.ceil(math.sqrt(sum(c * c for c in du)) / cell))
    nv = max(1, math.ceil(math.sqrt(sum(c * c for c in dv)) / cell))
    n = (du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0])
    length = math.sqrt(sum(c * c for c in n))
    n = tuple(c / length for c in n)
    mid = tuple(a[k] + (du[k] + dv[k]) / 2 for k in range(3))
    flip = sum(n[k] * (mid[k] - inside[k]) for k in range(3)) < 0
    if flip:
        n = tuple(-c for c in n)
    first = len(part.positions)
    for j in range(nv + 1):
        for i in range(nu + 1):
            p = tuple(a[k] + du[k] * i / nu + dv[k] * j / nv for k in range(3))
            part.vertex(p, n, (uv[0] * i / nu, uv[1] * (1 - j / nv)))
    for j in range(nv):
        for i in range(nu):
            q = [first + j * (nu + 1) + i, first + j * (nu + 1) + i + 1, first + (j + 1) * (nu + 1) + i + 1,
                 first + (j + 1) * (nu + 1) + i]
            tris = [q[0], q[1], q[2], q[0], q[2], q[3]]
            part.indices += tris[::-1] if flip else tris


def clad(part, centre, size, tile, top=True, cell=CELL):
    """A box whose sides repeat the texture every `tile` metres, u along the side and v up, so a
    picture of a wall stands upright on every side (the writer's box maps each face its own way)."""
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    y0, y1 = cy - hy, cy + hy
    corners = [(cx - hx, cz - hz), (cx + hx, cz - hz), (cx + hx, cz + hz), (cx - hx, cz + hz)]
    for i in range(4):
        (ax, az), (bx, bz) = corners[i], corners[(i + 1) % 4]
        length = math.hypot(bx - ax, bz - az)
        sheet(part, (ax, y0, az), (bx, y0, bz), (ax, y1, az), centre, (length / tile, size[1] / tile), cell)
    if top:
        sheet(part, (cx - hx, y1, cz - hz), (cx + hx, y1, cz - hz), (cx - hx, y1, cz + hz), centre,
              (size[0] / tile, size[2] / tile), cell)


def fine_prism(part, a, b, inside, cell=CELL):
    """A prism whose sides are cut into cells (see sheet); its caps are left whole."""
    face(part, a, inside)
    face(part, b, inside)
    for i in range(len(a)):
        j = (i + 1) % len(a)
        sheet(part, a[i], a[j], b[i], inside, cell=cell)


def strut(part, a, b, width):
    """A square beam from point a to point b: legs, braces, booms, stays."""
    d = tuple(b[k] - a[k] for k in range(3))
    length = math.sqrt(sum(c * c for c in d))
    axis = tuple(c / length for c in d)
    helper = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = (axis[1] * helper[2] - axis[2] * helper[1], axis[2] * helper[0] - axis[0] * helper[2],
         axis[0] * helper[1] - axis[1] * helper[0])
    n = math.sqrt(sum(c * c for c in u))
    u = tuple(c / n * width / 2 for c in u)
    v = (axis[1] * u[2] - axis[2] * u[1], axis[2] * u[0] - axis[0] * u[2], axis[0] * u[1] - axis[1] * u[0])

    def ring(p):
        return [tuple(p[k] + su * u[k] + sv * v[k] for k in range(3)) for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]

    mid = tuple((a[k] + b[k]) / 2 for k in range(3))
    prism(part, ring(a), ring(b), mid)


def containers(m):
    """One part per paint, all with the corrugated sides."""
    return [Part(m.material(name, colour, texture=png(16, 16, ribs))) for name, colour in CONTAINER_COLOURS]


def pick(i, j, k):
    """A paint for the container at (i, j, k), scattered but the same every run."""
    return (i * 7 + j * 13 + k * 5 + (i * j) % 3) % len(CONTAINER_COLOURS)


def container(part, centre, along_x=True):
    """A forty-foot container (12.2 x 2.6 x 2.44) standing on its centre's floor."""
    x, y, z = centre
    size = (12.1, 2.55, 2.4) if along_x else (2.4, 2.55, 12.1)
    clad(part, (x, y + size[1] / 2, z), size, 2.5, cell=13)


# --- The sea port -----------------------------------------------------------------------------


def warehouse():
    """A port warehouse over a block of 24 x 10 x 30 (x, y, z): corrugated walls, a low roof,
    roller doors on its long sides and its ends, a painted band under the eaves."""
    m = Model()
    walls = Part(m.material("WarehouseWall", (0.72, 0.74, 0.76, 1), texture=png(16, 16, ribs)))
    clad(walls, (0, 4.5, 0), (24, 9, 30), 1.5, top=False)
    roof = Part(m.material("WarehouseRoof", (0.42, 0.45, 0.5, 1)))
    for side in (-1, 1):
        sheet(roof, (side * 12.2, 9, -15.2), (0, 10, -15.2), (side * 12.2, 9, 15.2), (0, 5, 0))
        # The gable ends under the roof.
        face(roof, [(-12, 9, side * 15), (12, 9, side * 15), (0, 10, side * 15)], (0, 5, 0))
    band = Part(m.material("WarehouseBand", (0.12, 0.35, 0.6, 1)))
    clad(band, (0, 8.4, 0), (24.15, 0.8, 30.15), 1, top=False)
    doors = Part(m.material("RollerDoor", (0.55, 0.56, 0.58, 1), texture=png(16, 16, slats)))
    for x in (-12.05, 12.05):
        for z in (-9.5, 0, 9.5):
            doors.box((x, 3.0, z), (0.12, 6, 5.5), uv_scale=(1, 3))
    for z in (-15.05, 15.05):
        doors.box((0, 3.0, z), (6, 6, 0.12), uv_scale=(3, 1))
    m.node("Warehouse", mesh=m.mesh("Warehouse", [walls, roof, band, doors]))
    return m


def container_stacks():
    """A yard of containers over a block of 24 x 5.2 x 30: two rows end to end across, twelve
    deep, stacked two high."""
    m = Model()
    parts = containers(m)
    for i, x in enumerate((-6.05, 6.05)):
        for j in range(12):
            z = -13.75 + 2.5 * j
            for k in range(2):
                container(parts[pick(i, j, k)], (x, 2.6 * k, z))
    m.node("ContainerStacks", mesh=m.mesh("ContainerStacks", [p for p in parts if p.indices]))
    return m


def quay_edge():
    """Forty metres of the quay's edge along x, the water beyond +z: the coping with its yellow
    line, the wall down to the sea with its fenders, and four bollards."""
    m = Model()
    stone = Part(m.material("QuayStone", (0.66, 0.64, 0.6, 1)))
    clad(stone, (0, 0.12, -0.7), (40, 0.24, 1.4), 1)
    wall = Part(m.material("QuayWall", (0.4, 0.39, 0.37, 1)))
    clad(wall, (0, -1.4, -0.1), (40, 2.8, 0.2), 1, top=False)
    line = Part(m.material("QuayLine", (0.95, 0.8, 0.1, 1)))
    line.box((0, 0.245, -1.25), (40, 0.01, 0.2))
    iron = Part(m.material("Bollard", (0.12, 0.12, 0.13, 1)))
    for x in (-15, -5, 5, 15):
        iron.cylinder((x, 0.55, -0.6), 0.22, 0.62, axis=1, sides=8)
        iron.cylinder((x, 0.88, -0.6), 0.3, 0.1, axis=1, sides=8)
    for x in (-18, -10, -2, 6, 14):
        iron.box((x + 2, -0.9, 0.15), (0.8, 1.2, 0.3))
    m.node("QuayEdge", mesh=m.mesh("QuayEdge", [stone, wall, line, iron]))
    return m


def gantry_crane():
    """A ship-to-shore crane on the quay: a portal 14 m along the quay and 8 m across it, legs on
    the quay's strip, the boom at 30 m from 22 m over the land to 48 m over the water (+z), an
    A-frame with its stays, the machinery house at the back and a spreader under the trolley."""
    m = Model()
    steel = Part(m.material("CraneSteel", (0.85, 0.32, 0.12, 1)))
    white = Part(m.material("CraneHouse", (0.9, 0.9, 0.88, 1)))
    dark = Part(m.material("CraneDark", (0.15, 0.15, 0.17, 1)))
    for x in (-7, 7):
        for z in (-4, 4):
            strut(steel, (x, 0.6, z), (x, 31, z), 1.1)
        dark.box((x, 0.45, 0), (1.6, 0.9, 10))
        strut(steel, (x, 12, -4), (x, 12, 4), 0.8)
        strut(steel, (x, 2, -4), (x, 12, 4), 0.5)
    for z in (-4, 4):
        strut(steel, (-7, 12, z), (7, 12, z), 0.9)
        strut(steel, (-7, 29, z), (7, 29, z), 1.0)
    for x in (-3, 3):
        strut(steel, (x, 30.5, -22), (x, 30.5, 48), 1.3)
        # The A-frame over the portal and its stays to the boom's ends.
        strut(steel, (x * 2.2, 31, -4), (x, 44, 0), 0.8)
        strut(steel, (x * 2.2, 31, 4), (x, 44, 0), 0.8)
        strut(steel, (x, 44, 0), (x, 31.2, 46), 0.4)
        strut(steel, (x, 44, 0), (x, 31.2, -20), 0.4)
    for z in range(-20, 49, 8):
        strut(steel, (-3, 30.5, z), (3, 30.5, z), 0.5)
    strut(steel, (-3, 44, 0), (3, 44, 0), 0.8)
    white.box((0, 33, -17), (7, 4, 8))
    white.box((0, 28.4, 6), (2.6, 2.4, 2.6))
    dark.box((0, 31.4, 22), (5, 1, 4))
    for x in (-1.5, 1.5):
        strut(dark, (x, 31, 22), (x, 12, 22), 0.12)
    steel.box((0, 11.8, 22), (12.2, 0.5, 2.4))
    m.node("GantryCrane", mesh=m.mesh("GantryCrane", [steel, white, dark]))
    return m


def ship():
    """A container ship 100 m long along x (bow at +x), 18 m across, moored with its side at
    z = -9 against a quay: a dark hull with a red bottom showing at the waterline (y = 0), the
    bridge at the stern, the deck full of containers."""
    m = Model()

    def plan(y, t):
        # The hull's outline seen from above at height y, t from 0 (keel) to 1 (deck).
        half, stern, body, bow = 7 + 2 * t, -48 + 2 * (1 - t), 34 - 2 * (1 - t), 44 + 6 * t
        return [(stern, y, -half), (body, y, -half), (bow, y, 0), (body, y, half), (stern, y, half)]

    red = Part(m.material("HullBottom", (0.62, 0.14, 0.12, 1)))
    fine_prism(red, plan(-3, 0), plan(0.8, 0.38), (0, -1, 0))
    hull = Part(m.material("Hull", (0.1, 0.16, 0.3, 1)))
    fine_prism(hull, plan(0.8, 0.38), plan(7, 1), (0, 4, 0))
    deck = Part(m.material("ShipDeck", (0.5, 0.48, 0.45, 1)))
    sheet(deck, (-47, 7.05, -8.5), (41, 7.05, -8.5), (-47, 7.05, 8.5), (0, 0, 0))
    white = Part(m.material("Bridge", (0.92, 0.92, 0.9, 1)))
    white.box((-41, 13, 0), (9, 12, 15))
    white.box((-41, 18.6, 0), (5, 0.8, 18))
    windows = Part(m.material("BridgeWindows", (0.08, 0.12, 0.18, 1)))
    windows.box((-41, 17.2, 0), (9.1, 1.2, 15.1))
    funnel = Part(m.material("Funnel", (0.85, 0.3, 0.1, 1)))
    funnel.box((-45, 21, 0), (3.5, 5, 3))
    parts = containers(m)
    for i, x in enumerate((-28, -15, -2, 11, 24)):
        for j in range(6):
            z = -6.25 + 2.5 * j
            for k in range(2 + (i + j) % 3 // 2 + (1 if i in (1, 2) and 1 <= j <= 4 else 0)):
                container(parts[pick(i + 3, j, k)], (x, 7.1 + 2.6 * k, z))
    m.node("Ship", mesh=m.mesh("Ship", [red, hull, deck, white, windows, funnel] + [p for p in parts if p.indices]))
    return m


def light_tower():
    """A floodlight mast of the quay, 28 m, with its lamps glowing."""
    m = Model()
    steel = Part(m.material("MastSteel", (0.55, 0.57, 0.6, 1)))
    steel.cylinder((0, 14, 0), 0.35, 28, axis=1, sides=8)
    steel.box((0, 28.2, 0), (4.4, 0.3, 1.2))
    lamps = Part(m.material("Floodlight", (1, 0.95, 0.75, 1), emission=(1.0, 0.92, 0.7)))
    for x in (-1.6, -0.55, 0.55, 1.6):
        lamps.box((x, 28.8, 0.2), (0.9, 0.9, 0.3))
    m.node("LightTower", mesh=m.mesh("LightTower", [steel, lamps]))
    return m


# --- The robot district -----------------------------------------------------------------------


def factory_hall():
    """A factory hall over a block of 40 x 20 x 36: brick walls with rows of high windows, a
    sawtooth roof of six teeth whose glazed faces look along +z, a loading door on each long
    side."""
    m = Model()
    walls = Part(m.material("FactoryBrick", (1, 1, 1, 1), texture=png(32, 32, brick)))
    clad(walls, (0, 8, 0), (40, 16, 36), 5, top=False)
    roof = Part(m.material("SawtoothRoof", (0.38, 0.4, 0.42, 1)))
    glass = Part(m.material("SawtoothGlass", (0.35, 0.55, 0.65, 1)))
    for t in range(6):
        z0 = -18 + 6 * t
        inside = (0, 17, z0 + 4)
        sheet(roof, (-20, 16, z0), (20, 16, z0), (-20, 20, z0 + 6), inside)
        for x in (-20, 20):
            face(roof, [(x, 16, z0), (x, 16, z0 + 6), (x, 20, z0 + 6)], inside)
        sheet(glass, (-19.6, 16.3, z0 + 6.02), (19.6, 16.3, z0 + 6.02), (-19.6, 19.6, z0 + 6.02), (0, 18, z0))
    trim = Part(m.material("FactoryTrim", (0.25, 0.25, 0.27, 1)))
    clad(trim, (0, 16, 0), (40.3, 0.4, 36.3), 1, top=False)
    door = Part(m.material("FactoryDoor", (0.3, 0.42, 0.5, 1), texture=png(16, 16, slats)))
    for x in (-20.06, 20.06):
        door.box((x, 4, 6), (0.12, 8, 9), uv_scale=(1, 4))
    m.node("FactoryHall", mesh=m.mesh("FactoryHall", [walls, roof, glass, trim, door]))
    return m


def workshop():
    """A low workshop over a block of 40 x 16 x 36 whose flat roof a helicopter sets down on: concrete
    panels, a low parapet, a painted landing pad in the middle and vents at the corners (nothing
    more than 0.3 m over the roof, so a robot set down there stands on what it sees)."""
    m = Model()
    walls = Part(m.material("WorkshopWall", (1, 1, 1, 1), texture=png(32, 32, concrete)))
    clad(walls, (0, 8, 0), (40, 16, 36), 4, top=False)
    deck = Part(m.material("WorkshopRoof", (0.45, 0.46, 0.47, 1)))
    sheet(deck, (-20, 16, -18), (20, 16, -18), (-20, 16, 18), (0, 0, 0))
    parapet = Part(m.material("Parapet", (0.5, 0.5, 0.5, 1)))
    for x in (-19.8, 19.8):
        parapet.box((x, 16.15, 0), (0.4, 0.3, 36))
    for z in (-17.8, 17.8):
        parapet.box((0, 16.15, z), (40, 0.3, 0.4))
    pad = Part(m.material("LandingPad", (0.95, 0.78, 0.12, 1)))
    sides = 24
    for s in range(sides):
        a0, a1 = 2 * math.pi * s / sides, 2 * math.pi * (s + 1) / sides
        ring = [(r * math.cos(a), 16.03, r * math.sin(a)) for r, a in ((7, a0), (7, a1), (6.4, a1), (6.4, a0))]
        face(pad, ring, (0, 0, 0))
    for x in (-1.6, 1.6):
        pad.box((x, 16.02, 0), (0.6, 0.03, 5))
    pad.box((0, 16.02, 0), (3.2, 0.03, 0.6))
    plant = Part(m.material("RoofPlant", (0.6, 0.62, 0.64, 1)))
    for x, z in ((-15, -13), (15, 13), (15, -13)):
        plant.box((x, 16.15, z), (4, 0.3, 3))
    m.node("Workshop", mesh=m.mesh("Workshop", [walls, deck, parapet, pad, plant]))
    return m


def cast_concrete(x, y):
    """Cast concrete panels with their joints and tie holes, 32 x 32: a wall with no windows."""
    if x == 0 or y == 0:
        return (150, 148, 142, 255)
    if (x, y) in ((8, 8), (24, 8), (8, 24), (24, 24)):
        return (110, 108, 104, 255)
    v = 188 + (x * 7 + y * 13) % 9
    return (v, v - 3, v - 9, 255)


def hazard(x, y):
    """Yellow and black stripes slanting across, 16 x 16."""
    return (235, 190, 30, 255) if (x + y) % 16 < 8 else (30, 30, 30, 255)


def flood_wall():
    """The flood wall across the district's avenue, over its box of 60 x 12 x 2: concrete panels
    with the stripes of a barrier along its top."""
    m = Model()
    panels = Part(m.material("FloodWallConcrete", (1, 1, 1, 1), texture=png(32, 32, cast_concrete)))
    clad(panels, (0, 5.5, 0), (60, 11, 2), 6)
    stripes = Part(m.material("FloodWallStripes", (1, 1, 1, 1), texture=png(16, 16, hazard)))
    clad(stripes, (0, 11.5, 0), (60, 1, 2), 1)
    m.node("FloodWall", mesh=m.mesh("FloodWall", [panels, stripes]))
    return m


def chimney():
    """A factory chimney, 38 m of brick tapering up, a band and a dark rim at the top."""
    m = Model()
    brickwork = Part(m.material("ChimneyBrick", (0.6, 0.3, 0.22, 1)))
    sides = 12

    def ring(r, y):
        return [(r * math.cos(2 * math.pi * s / sides), y, r * math.sin(2 * math.pi * s / sides)) for s in range(sides)]

    fine_prism(brickwork, ring(2.4, 0), ring(1.5, 36), (0, 18, 0))
    band = Part(m.material("ChimneyBand", (0.9, 0.9, 0.88, 1)))
    prism(band, ring(1.62, 31), ring(1.56, 34), (0, 32.5, 0))
    rim = Part(m.material("ChimneyRim", (0.12, 0.1, 0.1, 1)))
    prism(rim, ring(1.7, 36), ring(1.7, 38), (0, 37, 0))
    m.node("Chimney", mesh=m.mesh("Chimney", [brickwork, band, rim]))
    return m


def storage_tank():
    """A storage tank 12 m across and 14 m tall, a shallow cone on top and a ladder up its side."""
    m = Model()
    shell = Part(m.material("TankShell", (0.82, 0.83, 0.8, 1)))
    shell.cylinder((0, 7, 0), 6, 14, axis=1, sides=20)
    sides = 20
    top = [(6 * math.cos(2 * math.pi * s / sides), 14, 6 * math.sin(2 * math.pi * s / sides)) for s in range(sides)]
    for s in range(sides):
        a, b = top[s], top[(s + 1) % sides]
        face(shell, [a, b, (0, 15.6, 0)], (0, 14, 0))
    stripe = Part(m.material("TankStripe", (0.15, 0.35, 0.6, 1)))
    stripe.cylinder((0, 11, 0), 6.03, 1.2, axis=1, sides=20)
    ladder = Part(m.material("TankLadder", (0.2, 0.2, 0.22, 1)))
    for dx in (-0.3, 0.3):
        strut(ladder, (dx, 0, 6.15), (dx, 14.4, 6.15), 0.08)
    m.node("StorageTank", mesh=m.mesh("StorageTank", [shell, stripe, ladder]))
    return m


def pipe_rack():
    """Thirty metres of pipes along z on a rack of steel frames, 6 m up."""
    m = Model()
    frame = Part(m.material("RackSteel", (0.3, 0.32, 0.34, 1)))
    for z in (-15, -7.5, 0, 7.5, 15):
        for x in (-1.6, 1.6):
            strut(frame, (x, 0, z), (x, 6, z), 0.3)
        strut(frame, (-1.8, 6, z), (1.8, 6, z), 0.3)
    pipes = [(-1.0, (0.75, 0.72, 0.2, 1), "PipeYellow"), (0.0, (0.62, 0.62, 0.64, 1), "PipeSteel"),
             (1.0, (0.55, 0.2, 0.15, 1), "PipeRed")]
    parts = []
    for x, colour, name in pipes:
        p = Part(m.material(name, colour))
        p.cylinder((x, 6.5, 0), 0.35, 30, axis=2, sides=8)
        parts.append(p)
    m.node("PipeRack", mesh=m.mesh("PipeRack", [frame] + parts))
    return m


def fence():
    """A hundred metres of wire fence along x, 2.4 m tall: posts every 5 m, a top and a bottom rail
    and two strands, one part, so the district's edge is a few long copies."""
    m = Model()
    steel = Part(m.material("FenceSteel", (0.45, 0.48, 0.5, 1)))
    for i in range(21):
        steel.box((-50 + 5 * i, 1.2, 0), (0.1, 2.4, 0.1))
    for y in (0.15, 0.9, 1.6, 2.35):
        steel.box((0, y, 0), (100, 0.05, 0.05))
    m.node("Fence", mesh=m.mesh("Fence", [steel]))
    return m


MODELS = {"warehouse": warehouse, "container_stacks": container_stacks, "quay_edge": quay_edge,
          "gantry_crane": gantry_crane, "ship": ship, "light_tower": light_tower,
          "factory_hall": factory_hall, "workshop": workshop, "flood_wall": flood_wall, "chimney": chimney,
          "storage_tank": storage_tank, "pipe_rack": pipe_rack, "fence": fence}
