"""A small writer of binary glTF 2.0 (.glb) files for low-poly models made in code.

Models are written in glTF's own axes: right-handed, +Y up, the front facing +Z (so the model's
right side is at -X). The engine mirrors X when it loads them, so what faces +Z here faces +Z in
the game with its right side at +X.

Only the standard library is used, so the generator runs anywhere Python 3 does.
"""

import json
import math
import struct
import zlib


def png(width, height, pixel):
    """PNG bytes of a width x height RGBA picture; pixel(x, y) gives (r, g, b, a) bytes, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


class Part:
    """Triangles of one material: positions, normals, texture coordinates and, when skinned, one or
    more bones per vertex. Faces are added counter-clockwise seen from outside."""

    def __init__(self, material):
        self.material = material
        self.positions, self.normals, self.uvs, self.joints, self.weights, self.indices = [], [], [], [], [], []

    def vertex(self, p, n, uv=(0.0, 0.0), bone=None):
        self.positions.append(tuple(p))
        self.normals.append(tuple(n))
        self.uvs.append(tuple(uv))
        if bone is not None:
            bones = bone if isinstance(bone, (list, tuple)) else [(bone, 1.0)]
            j = [b for b, _ in bones] + [0] * (4 - len(bones))
            w = [x for _, x in bones] + [0.0] * (4 - len(bones))
            self.joints.append(tuple(j))
            self.weights.append(tuple(w))
        return len(self.positions) - 1

    def quad(self, corners, normal, uvs=((0, 1), (1, 1), (1, 0), (0, 0)), bone=None):
        i = [self.vertex(c, normal, uv, bone) for c, uv in zip(corners, uvs)]
        self.indices += [i[0], i[1], i[2], i[0], i[2], i[3]]

    def box(self, centre, size, bone=None, uv_scale=(1, 1)):
        """An axis-aligned box; each face maps the texture once (times uv_scale)."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        su, sv = uv_scale
        uvs = ((0, sv), (su, sv), (su, 0), (0, 0))
        for axis in range(3):
            for sign in (-1, 1):
                n = [0.0, 0.0, 0.0]
                n[axis] = float(sign)
                u = [0.0, 0.0, 0.0]
                v = [0.0, 0.0, 0.0]
                # u x v = n, so the corners go counter-clockwise seen from outside.
                u[(axis + 1) % 3] = 1.0
                v[(axis + 2) % 3] = 1.0
                if sign < 0:
                    u, v = v, u
                h = (hx, hy, hz)
                c = [centre[k] + n[k] * h[k] for k in range(3)]
                corners = []
                for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    corners.append(tuple(c[k] + (u[k] * a + v[k] * b) * h[k] for k in range(3)))
                self.quad(corners, n, uvs, bone)

    def cylinder(self, centre, radius, length, axis, sides=12, bone=None):
        """A closed cylinder along axis 0 (x), 1 (y) or 2 (z)."""

        def point(angle, along):
            p = [0.0, 0.0, 0.0]
            p[axis] = along
            p[(axis + 1) % 3] = math.cos(angle) * radius
            p[(axis + 2) % 3] = math.sin(angle) * radius
            return tuple(centre[k] + p[k] for k in range(3))

        half = length / 2
        for s in range(sides):
            a0, a1 = 2 * math.pi * s / sides, 2 * math.pi * (s + 1) / sides
            mid = (a0 + a1) / 2
            n = [0.0, 0.0, 0.0]
            n[(axis + 1) % 3] = math.cos(mid)
            n[(axis + 2) % 3] = math.sin(mid)
            self.quad([point(a0, -half), point(a1, -half), point(a1, half), point(a0, half)], n, bone=bone)
        for sign in (-1, 1):
            n = [0.0, 0.0, 0.0]
            n[axis] = float(sign)
            c = self.vertex(tuple(centre[k] + n[k] * half for k in range(3)), n, (0.5, 0.5), bone)
            for s in range(sides):
                a0, a1 = 2 * math.pi * s / sides, 2 * math.pi * (s + 1) / sides
                p0 = self.vertex(point(a0, sign * half), n, (0.5 + math.cos(a0) / 2, 0.5 + math.sin(a0) / 2), bone)
                p1 = self.vertex(point(a1, sign * half), n, (0.5 + math.cos(a1) / 2, 0.5 + math.sin(a1) / 2), bone)
                self.indices += [c, p0, p1] if sign > 0 else [c, p1, p0]

    def ring(self, radius, width, height, sides=32):
        """An open band (both walls) round the y axis, from y=0 to y=height."""
        for s in range(sides):
            a0, a1 = 2 * math.pi * s / sides, 2 * math.pi * (s + 1) / sides
            for r, sign in ((radius, 1), (radius - width, -1)):
                p = lambda a, y: (math.cos(a) * r, y, math.sin(a) * r)
                mid = (a0 + a1) / 2
                n = (math.cos(mid) * sign, 0.0, math.sin(mid) * sign)
                corners = [p(a0, 0), p(a0, height), p(a1, height), p(a1, 0)]
                if sign < 0:
                    corners.reverse()
                self.quad(corners, n, ((0, 1), (0, 0), (1, 0), (1, 1)))


class Model:
    def __init__(self):
        self.materials, self.nodes, self.meshes, self.skins, self.animations, self.images = [], [], [], [], [], []
        self.roots = []
        self.data = bytearray()
        self.buffer_views, self.accessors = [], []

    def material(self, name, colour, emission=None, texture=None, unlit=False, blend=False, double_sided=False,
                 extras=None):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour), "metallicFactor": 0.0,
                                                   "roughnessFactor": 0.8}}
        if emission:
            m["emissiveFactor"] = list(emission)
        if texture is not None:
            self.images.append(texture)
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(self.images) - 1}
        if unlit:
            m["extensions"] = {"KHR_materials_unlit": {}}
        if blend:
            m["alphaMode"] = "BLEND"
        if double_sided:
            m["doubleSided"] = True
        if extras:
            m["extras"] = extras
        self.materials.append(m)
        return len(self.materials) - 1

    def node(self, name, parent=None, translation=None, rotation=None, mesh=None, skin=None):
        n = {"name": name}
        if translation:
            n["translation"] = list(translation)
        if rotation:
            n["rotation"] = list(rotation)
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        self.nodes.append(n)
        index = len(self.nodes) - 1
        if parent is None:
            self.roots.append(index)
        else:
            self.nodes[parent].setdefault("children", []).append(index)
        return index

    def _view(self, data, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.data.extend(data)
        self.buffer_views.append(view)
        return len(self.buffer_views) - 1

    def _accessor(self, values, kind, component="f", target=34962, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = [x for v in values for x in (v if isinstance(v, (list, tuple)) else (v,))]
        code = {"f": (5126, "f"), "H": (5123, "H"), "I": (5125, "I"), "B": (5121, "B")}[component]
        raw = struct.pack("<%d%s" % (len(flat), code[1]), *flat)
        a = {"bufferView": self._view(raw, target), "componentType": code[0], "count": len(values), "type": kind}
        if bounds:
            a["min"] = [min(v[k] for v in values) for k in range(width)]
            a["max"] = [max(v[k] for v in values) for k in range(width)]
        self.accessors.append(a)
        return len(self.accessors) - 1

    def mesh(self, name, parts):
        prims = []
        for part in parts:
            attrs = {"POSITION": self._accessor(part.positions, "VEC3", bounds=True),
                     "NORMAL": self._accessor(part.normals, "VEC3"),
                     "TEXCOORD_0": self._accessor(part.uvs, "VEC2")}
            if part.joints:
                attrs["JOINTS_0"] = self._accessor(part.joints, "VEC4", "H")
                attrs["WEIGHTS_0"] = self._accessor(part.weights, "VEC4")
            index_kind = "H" if len(part.positions) < 65536 else "I"
            prims.append({"attributes": attrs, "material": part.material, "mode": 4,
                          "indices": self._accessor(part.indices, "SCALAR", index_kind, 34963)})
        self.meshes.append({"name": name, "primitives": prims})
        return len(self.meshes) - 1

    def skin(self, name, joints, inverse_binds):
        """inverse_binds: one 4x4 matrix per joint, column-major lists of 16."""
        self.skins.append({"name": name, "joints": joints,
                           "inverseBindMatrices": self._accessor(inverse_binds, "MAT4", target=None)})
        return len(self.skins) - 1

    def animation(self, name, channels):
        """channels: (node, "rotation" | "translation" | "scale", times, values)."""
        samplers, chans = [], []
        for node, path, times, values in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            samplers.append({"input": self._accessor(times, "SCALAR", target=None, bounds=False),
                             "output": self._accessor(values, kind, target=None), "interpolation": "LINEAR"})
            self.accessors[samplers[-1]["input"]]["min"] = [min(times)]
            self.accessors[samplers[-1]["input"]]["max"] = [max(times)]
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.animations.append({"name": name, "samplers": samplers, "channels": chans})

    def glb(self):
        images = []
        for picture in self.images:
            images.append({"bufferView": self._view(picture), "mimeType": "image/png"})
        while len(self.data) % 4:
            self.data.append(0)
        doc = {"asset": {"version": "2.0", "generator": "tools/models/make_models.py"},
               "scene": 0, "scenes": [{"nodes": self.roots}], "nodes": self.nodes, "meshes": self.meshes,
               "materials": self.materials, "accessors": self.accessors, "bufferViews": self.buffer_views,
               "buffers": [{"byteLength": len(self.data)}]}
        if self.skins:
            doc["skins"] = self.skins
        if self.animations:
            doc["animations"] = self.animations
        if images:
            doc["images"] = images
            doc["textures"] = [{"source": i, "sampler": 0} for i in range(len(images))]
            doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}]
        if any("extensions" in m for m in self.materials):
            doc["extensionsUsed"] = ["KHR_materials_unlit"]
        text = json.dumps(doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.data), 0x004E4942) + bytes(self.data)
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body


def quat_x(degrees):
    """A rotation about +X as glTF stores it: (x, y, z, w)."""
    h = math.radians(degrees) / 2
    return (math.sin(h), 0.0, 0.0, math.cos(h))


def quat_y(degrees):
    h = math.radians(degrees) / 2
    return (0.0, math.sin(h), 0.0, math.cos(h))


def translation_inverse(x, y, z):
    """The column-major inverse of a translation by (x, y, z): a bone's inverse bind at rest."""
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1]
