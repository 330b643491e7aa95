"""Machines: the robot's bike, car and helicopter forms, the enemy helicopters and tanks, and the
burnt wrecks they leave. Parts the game moves are their own nodes, named "<Object>Look" when the
game puts them under its object of that name (a wheel, a rotor, a turret), in that object's space.

glTF's left is +X for a model facing +Z.
"""

from gltf_writer import Model, Part
from shapes import block, extrude, prism, wheels

DARK = (0.12, 0.12, 0.14, 1)
GLASS = (0.1, 0.14, 0.2, 1)
CYAN = (0.2, 0.8, 1.0, 1)


def glow(m, name, colour):
    return Part(m.material(name, colour, emission=colour[:3]))


def along_z(part, centre, front, back, length):
    """A block lying along z, front and back (x, y) sizes: booms, barrels, tails."""
    cx, cy, cz = centre
    def ring(size, z):
        hx, hy = size[0] / 2, size[1] / 2
        return [(cx - hx, cy - hy, z), (cx + hx, cy - hy, z), (cx + hx, cy + hy, z), (cx - hx, cy + hy, z)]
    prism(part, ring(front, cz + length / 2), ring(back, cz - length / 2), centre)


def spoked_wheel(m, radius, width):
    tyre = Part(m.material("Tyre", (0.06, 0.06, 0.06, 1)))
    tyre.cylinder((0, 0, 0), radius, width, axis=0, sides=14)
    rim = Part(m.material("Rim", (0.7, 0.72, 0.76, 1)))
    rim.cylinder((0, 0, 0), radius * 0.55, width + 0.02, axis=0, sides=8)
    rim.box((0, 0, 0), (width + 0.03, radius * 1.1, 0.06))
    rim.box((0, 0, 0), (width + 0.03, 0.06, radius * 1.1))
    return m.mesh("Wheel", [tyre, rim])


def robot_bike():
    """The robot's bike form: a streetfighter in the robot's steel with its glowing strips; the
    frame leans, the wheels turn (the game's bike physics moves those objects)."""
    m = Model()
    paint = Part(m.material("Plating", (0.55, 0.6, 0.7, 1)))
    dark = Part(m.material("Frame", DARK))
    lights = glow(m, "Glow", CYAN)
    block(paint, (0, 0.82, 0.2), (0.34, 0.55), (0.26, 0.42), 0.26)
    dark.box((0, 0.6, -0.02), (0.3, 0.34, 0.5))
    block(paint, (0, 0.72, 0.62), (0.3, 0.2), (0.36, 0.16), 0.36)
    for x in (-0.09, 0.09):
        dark.box((x, 0.8, 0.66), (0.05, 0.9, 0.06))
    dark.box((0, 1.2, 0.52), (0.72, 0.05, 0.05))
    dark.box((0, 0.42, -0.38), (0.24, 0.08, 0.72))
    dark.cylinder((-0.18, 0.48, -0.42), 0.05, 0.62, axis=2, sides=8)
    block(paint, (0, 0.9, -0.78), (0.24, 0.3), (0.14, 0.2), 0.12)
    lights.box((0, 0.95, 0.8), (0.16, 0.1, 0.04))
    lights.box((0, 0.96, -0.85), (0.12, 0.05, 0.03))
    for x in (-0.175, 0.175):
        lights.box((x, 0.93, 0.2), (0.01, 0.04, 0.4))
    m.node("FrameLook", mesh=m.mesh("FrameLook", [paint, dark, lights]))
    seat = Part(m.material("Seat", (0.1, 0.1, 0.11, 1)))
    seat.box((0, -0.1, -0.02), (0.28, 0.1, 0.58))
    m.node("SeatLook", mesh=m.mesh("SeatLook", [seat]))
    wheel = spoked_wheel(m, 0.35, 0.14)
    m.node("FrontWheelLook", mesh=wheel)
    m.node("RearWheelLook", mesh=wheel)
    return m


def robot_car():
    """The robot's car form: a broad muscle car; "Paint" takes the colour of the vehicle the player
    chose, the wheels turn and steer with the car physics."""
    m = Model()
    paint = Part(m.material("Paint", (0.55, 0.6, 0.7, 1)))
    extrude(paint, [(2.15, 0.3), (2.15, 0.72), (1.1, 0.92), (-1.9, 0.95), (-2.15, 0.82), (-2.15, 0.3)], 2.0)
    paint.box((0, 1.37, -0.5), (1.56, 0.06, 1.2))
    paint.box((0, 1.08, -2.0), (1.9, 0.05, 0.3))
    for x in (-0.8, 0.8):
        paint.box((x, 1.0, -2.0), (0.06, 0.12, 0.2))
    m.node("Paint", mesh=m.mesh("Paint", [paint]))
    glass = Part(m.material("Glass", GLASS))
    extrude(glass, [(0.95, 0.92), (0.35, 1.36), (-1.1, 1.36), (-1.55, 0.95)], 1.66)
    dark = Part(m.material("Trim", DARK))
    dark.box((0, 0.38, 2.17), (2.0, 0.2, 0.08))
    dark.box((0, 0.38, -2.17), (2.0, 0.2, 0.08))
    dark.box((0, 0.96, 0.55), (0.5, 0.08, 0.9))
    lights = glow(m, "Glow", CYAN)
    for x in (-1.005, 1.005):
        lights.box((x, 0.62, 0.0), (0.02, 0.05, 3.4))
    head = glow(m, "Headlights", (1, 0.95, 0.8, 1))
    tail = glow(m, "Taillights", (0.9, 0.1, 0.05, 1))
    for x in (-0.65, 0.65):
        head.box((x, 0.62, 2.16), (0.4, 0.12, 0.04))
        tail.box((x, 0.66, -2.16), (0.4, 0.1, 0.04))
    root = m.node("CarTrim", mesh=m.mesh("CarTrim", [glass, dark, lights, head, tail]))
    wheels(m, root, radius=0.4, width=0.32)
    return m


def tail_and_rotors(m, paint, main, length, front, back, span, tail_span):
    """A helicopter's tail boom with its fin and tail plane ("TailLook"), its main rotor (named
    main) and its tail rotor ("TailRotorLook"), each centred on the game's object of that name."""
    boom = Part(paint)
    along_z(boom, (0, 0, 0), front, back, length)
    fin = Part(m.material("Frame", DARK))
    end = -length / 2
    fin.box((0, back[1] * 1.5, end + 0.2), (0.07, back[1] * 3, 0.52))
    fin.box((0, 0.0, end + 0.5), (length * 0.4, 0.05, 0.36))
    m.node("TailLook", mesh=m.mesh("TailLook", [boom, fin]))
    blades = Part(m.material("Blades", (0.08, 0.08, 0.08, 1)))
    blades.cylinder((0, 0, 0), 0.2, 0.14, axis=1, sides=8)
    blades.box((0, 0.03, 0), (span, 0.04, 0.3))
    blades.box((0, 0.03, 0), (0.3, 0.04, span))
    m.node(main, mesh=m.mesh(main, [blades]))
    tail = Part(m.material("Blades", (0.08, 0.08, 0.08, 1)))
    tail.box((0, 0, 0), (0.04, tail_span, 0.15))
    tail.box((0, 0, 0), (0.04, 0.15, tail_span))
    m.node("TailRotorLook", mesh=m.mesh("TailRotorLook", [tail]))


def robot_heli():
    """The robot's helicopter form: a steel gunship with a glazed nose, skids and gun pods where its
    shots start; the hull tilts and the rotors turn under the game's helicopter physics."""
    m = Model()
    plating = m.material("Plating", (0.55, 0.6, 0.7, 1))
    paint = Part(plating)
    extrude(paint, [(2.1, 0.7), (1.6, 1.45), (0.6, 1.8), (-1.6, 1.8), (-2.0, 1.2), (-2.0, 0.5), (1.2, 0.3)], 2.0)
    glass = Part(m.material("Glass", GLASS))
    extrude(glass, [(2.13, 0.72), (1.63, 1.5), (0.8, 1.75), (0.8, 0.72)], 1.8)
    for x in (-1.005, 1.005):
        glass.box((x, 1.3, 0.2), (0.02, 0.4, 1.1))
    dark = Part(m.material("Frame", DARK))
    for x in (-0.8, 0.8):
        dark.box((x, 0.0, 0.1), (0.08, 0.08, 3.2))
        for z in (-0.8, 0.9):
            dark.box((x * 0.9, 0.17, z), (0.06, 0.34, 0.06))
    dark.cylinder((0, 1.92, 0), 0.12, 0.3, axis=1, sides=8)
    for x in (-1.2, 1.2):
        dark.cylinder((x, 0.6, 1.9), 0.1, 1.2, axis=2, sides=8)
    dark.box((0, 0.62, 1.2), (2.5, 0.06, 0.5))
    lights = glow(m, "Glow", CYAN)
    for x in (-1.005, 1.005):
        lights.box((x, 0.9, -0.4), (0.02, 0.05, 2.6))
    m.node("HullLook", mesh=m.mesh("HullLook", [paint, glass, dark, lights]))
    tail_and_rotors(m, plating, "MainRotorLook", 3.0, (0.5, 0.5), (0.26, 0.3), 9.0, 1.6)
    return m


def gunship(colour, trim):
    """An enemy (or police) helicopter: a narrow attack body with a tandem canopy, stub wings with
    rocket pods and a chin gun; "RotorLook" and "TailRotorLook" turn with their objects."""

    def make():
        m = Model()
        body = m.material("Paint", colour)
        paint = Part(body)
        extrude(paint, [(1.9, -0.2), (1.3, 0.55), (0.2, 1.0), (-1.6, 0.9), (-1.9, 0.2), (-1.4, -0.8), (1.0, -0.9)], 1.6)
        glass = Part(m.material("Glass", GLASS))
        extrude(glass, [(1.55, 0.3), (1.1, 0.78), (-0.2, 1.08), (-0.5, 0.5)], 1.1)
        dark = Part(m.material("Frame", DARK))
        dark.box((0, -0.1, -0.2), (3.2, 0.08, 0.6))
        for x in (-1.4, 1.4):
            dark.cylinder((x, -0.28, -0.1), 0.16, 1.1, axis=2, sides=8)
        dark.box((0, -0.92, 1.6), (0.32, 0.26, 0.32))
        dark.cylinder((0, -1.02, 2.0), 0.07, 0.8, axis=2, sides=6)
        dark.cylinder((0, 1.05, -0.3), 0.13, 0.35, axis=1, sides=8)
        band = Part(m.material("Trim", trim))
        for x in (-0.805, 0.805):
            band.box((x, 0.1, -0.4), (0.02, 0.3, 2.2))
        m.node("CabinLook", mesh=m.mesh("CabinLook", [paint, glass, dark, band]))
        tail_and_rotors(m, body, "RotorLook", 3.6, (0.5, 0.55), (0.24, 0.3), 8.0, 1.5)
        return m

    return make


def tank():
    """An enemy tank: a hull on tracks and road wheels, a sloped turret the game turns and a barrel
    it recoils, each under the object of its name."""
    m = Model()
    olive = (0.33, 0.38, 0.2, 1)
    hull = Part(m.material("Paint", olive))
    extrude(hull, [(2.6, 0.0), (2.2, 0.55), (-2.3, 0.55), (-2.6, 0.1), (-2.4, -0.3), (2.3, -0.3)], 2.3)
    track = Part(m.material("Tracks", (0.1, 0.1, 0.1, 1)))
    wheels_ = Part(m.material("Wheels", (0.22, 0.24, 0.18, 1)))
    for x in (-1.4, 1.4):
        extrude(track, [(2.7, -0.25), (2.3, -0.7), (-2.3, -0.7), (-2.7, -0.25), (-2.5, 0.12), (2.5, 0.12)], 0.6, x)
        hull.box((x, 0.16, 0), (0.7, 0.08, 5.3))
        for i in range(5):
            wheels_.cylinder((x * 1.23, -0.4, -1.8 + 0.9 * i), 0.28, 0.08, axis=0, sides=10)
    track.box((0, 0.57, -1.6), (1.6, 0.04, 1.2))
    m.node("HullLook", mesh=m.mesh("HullLook", [hull, track, wheels_]))
    top = Part(m.material("Paint", olive))
    block(top, (0, -0.45, -0.1), (2.3, 2.6), (1.7, 1.9), 0.75)
    dark = Part(m.material("Metal", DARK))
    dark.cylinder((0.45, 0.33, -0.45), 0.32, 0.1, axis=1, sides=10)
    dark.box((0, -0.08, 1.22), (0.8, 0.5, 0.3))
    dark.box((-0.6, 0.7, -0.8), (0.03, 1.0, 0.03))
    m.node("TurretLook", mesh=m.mesh("TurretLook", [top, dark]))
    barrel = Part(m.material("Metal", DARK))
    barrel.cylinder((0, 0, 0.05), 0.13, 2.7, axis=2, sides=10)
    barrel.cylinder((0, 0, 1.3), 0.19, 0.3, axis=2, sides=10)
    m.node("BarrelLook", mesh=m.mesh("BarrelLook", [barrel]))
    return m


def burnt(m):
    return (Part(m.material("Burnt", (0.09, 0.085, 0.08, 1))), Part(m.material("Rust", (0.26, 0.15, 0.08, 1))),
            glow(m, "Embers", (1.0, 0.35, 0.05, 1)))


def copter_wreck():
    """What a shot-down helicopter leaves: a charred, broken body, a snapped tail and a bent blade."""
    m = Model()
    black, rust, embers = burnt(m)
    extrude(black, [(1.9, -0.7), (1.4, 0.1), (0.3, 0.55), (-1.5, 0.45), (-1.8, -0.2), (-1.3, -0.8), (1.0, -0.8)], 1.7)
    along_z(rust, (0.3, -0.45, -2.6), (0.5, 0.5), (0.3, 0.3), 2.0)
    rust.box((0.9, 0.62, 0.2), (3.5, 0.05, 0.3))
    black.box((-0.5, 0.6, -0.2), (0.3, 0.05, 2.4))
    embers.box((0.4, 0.2, 0.9), (0.5, 0.05, 0.4))
    embers.box((-0.6, -0.1, -0.9), (0.3, 0.05, 0.3))
    m.node("WreckShell", mesh=m.mesh("WreckShell", [black, rust, embers]))
    return m


def tank_wreck():
    """A knocked-out tank: a blackened hull on its tracks, the turret thrown askew, the barrel down."""
    m = Model()
    black, rust, embers = burnt(m)
    extrude(black, [(2.6, -0.2), (2.2, 0.35), (-2.3, 0.35), (-2.6, -0.1), (-2.4, -0.6), (2.3, -0.6)], 2.3)
    for x in (-1.4, 1.4):
        extrude(rust, [(2.6, -0.3), (2.2, -0.6), (-2.2, -0.6), (-2.6, -0.3), (-2.4, -0.05), (2.4, -0.05)], 0.6, x)
    block(black, (0.3, 0.35, -0.4), (2.0, 2.2), (1.5, 1.6), 0.55)
    rust.cylinder((0.5, 0.45, 1.6), 0.13, 2.2, axis=2, sides=8)
    embers.box((-0.5, 0.91, -0.6), (0.6, 0.02, 0.5))
    m.node("WreckShell", mesh=m.mesh("WreckShell", [black, rust, embers]))
    return m



def water():
    """A tile of sea, 100 m square, its top at y = 0: low facets that catch the sun, the same
    height all along opposite edges so tiles laid side by side meet without a seam."""
    import math
    m = Model()
    sea = Part(m.material("Water", (0.1, 0.38, 0.55, 1)))
    n, size = 8, 100.0

    def height(i, j):
        return 0.18 * math.sin(2 * math.pi * (2 * i + j) / n) + 0.12 * math.cos(2 * math.pi * (i - 3 * j) / n)

    def at(i, j):
        return (size * (i / n - 0.5), height(i % n, j % n), size * (j / n - 0.5))

    for i in range(n):
        for j in range(n):
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            for tri in ((a, c, b), (a, d, c)):
                u = tuple(tri[1][k] - tri[0][k] for k in range(3))
                v = tuple(tri[2][k] - tri[0][k] for k in range(3))
                nrm = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
                length = math.sqrt(sum(x * x for x in nrm))
                nrm = tuple(x / length for x in nrm)
                if nrm[1] < 0:
                    tri, nrm = (tri[0], tri[2], tri[1]), tuple(-x for x in nrm)
                first = len(sea.positions)
                for p in tri:
                    sea.vertex(p, nrm)
                sea.indices += [first, first + 1, first + 2]
    m.node("WaterTile", mesh=m.mesh("WaterTile", [sea]))
    return m


def sedan(m, paint_colour):
    """A four-door saloon of the city's traffic: "Paint" is the body the game tints car by car,
    "CarTrim" the glass, bumpers, lights and wheels. Returns the trim's node."""
    paint = Part(m.material("Paint", paint_colour))
    extrude(paint, [(2.1, 0.3), (2.1, 0.75), (1.05, 0.92), (-1.75, 0.92), (-2.1, 0.8), (-2.1, 0.3)], 1.9)
    paint.box((0, 1.43, -0.35), (1.46, 0.05, 1.3))
    m.node("Paint", mesh=m.mesh("Paint", [paint]))
    glass = Part(m.material("Glass", GLASS))
    extrude(glass, [(1.0, 0.92), (0.4, 1.42), (-1.05, 1.42), (-1.6, 0.92)], 1.66)
    dark = Part(m.material("Trim", DARK))
    dark.box((0, 0.36, 2.12), (1.94, 0.16, 0.08))
    dark.box((0, 0.36, -2.12), (1.94, 0.16, 0.08))
    for x in (-0.96, 0.96):
        dark.box((x, 0.62, 0.1), (0.02, 0.04, 3.0))
    head = glow(m, "Headlights", (1, 0.95, 0.8, 1))
    tail = glow(m, "Taillights", (0.9, 0.1, 0.05, 1))
    for x in (-0.62, 0.62):
        head.box((x, 0.64, 2.11), (0.38, 0.12, 0.04))
        tail.box((x, 0.68, -2.11), (0.36, 0.1, 0.04))
    root = m.node("CarTrim", mesh=m.mesh("CarTrim", [glass, dark, head, tail]))
    wheels(m, root, radius=0.36, width=0.26)
    return root


def traffic_car():
    m = Model()
    sedan(m, (0.8, 0.15, 0.12, 1))
    return m


def police_car():
    """The traffic's police car: the saloon with white doors and a light bar with its red and blue
    lamps, "LightBarRed" and "LightBarBlue", that the police lights flash."""
    m = Model()
    sedan(m, (0.1, 0.1, 0.15, 1))
    doors = Part(m.material("Doors", (0.92, 0.92, 0.94, 1)))
    for x in (-0.955, 0.955):
        doors.box((x, 0.66, 0.0), (0.02, 0.4, 1.9))
    doors.box((0, 1.46, -0.35), (1.4, 0.02, 1.2))
    m.node("PoliceTrim", mesh=m.mesh("PoliceTrim", [doors]))
    # The bar on the roof; its lamps are named as the police lights look for them.
    bar = Part(m.material("LightBar", DARK))
    bar.box((0, -0.02, 0), (1.3, 0.1, 0.32))
    root = m.node("PoliceLightBar", translation=(0, 1.56, -0.2), mesh=m.mesh("PoliceLightBar", [bar]))
    for name, colour, x in (("LightBarRed", (1.0, 0.1, 0.08, 1), 0.35), ("LightBarBlue", (0.1, 0.25, 1.0, 1), -0.35)):
        lamp = glow(m, name, colour)
        lamp.box((0, 0, 0), (0.5, 0.14, 0.3))
        m.node(name, parent=root, translation=(x, 0.07, 0), mesh=m.mesh(name, [lamp]))
    return m


def car_wreck():
    """What a destroyed car leaves of itself: a blackened, sagging shell without its doors and
    bonnet (those fly off as parts of their own)."""
    m = Model()
    black, rust, embers = burnt(m)
    extrude(black, [(2.1, -0.45), (2.0, -0.05), (1.0, 0.1), (-1.8, 0.12), (-2.1, 0.0), (-2.1, -0.45)], 1.9)
    extrude(rust, [(0.9, 0.1), (0.2, 0.5), (-1.0, 0.48), (-1.6, 0.12)], 1.6)
    embers.box((0.3, 0.11, 1.2), (1.0, 0.02, 0.6))
    embers.box((-0.4, 0.49, -0.3), (0.5, 0.02, 0.5))
    m.node("WreckShell", mesh=m.mesh("WreckShell", [black, rust, embers]))
    return m
