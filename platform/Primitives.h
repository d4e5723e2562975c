#pragma once
// Primitives: mesh builders for the game's looks (blocks, tiles, rays, flowers).
//
// Every mesh has per-vertex normals and uvs and follows the engine's winding:
// seen from the side its normals point to, a triangle runs clockwise
// (Cross(b - a, c - a) points along the normals). Sizes are in world units and
// shapes are centred on the origin unless a builder says otherwise.
//
// Meshes are cached per parameter set and shared: treat a returned mesh as
// read-only, or Clone it (a copy gets a fresh id) before changing it.
// To add a shape: a static builder here, a Build function in Primitives.cpp
// going through Cached(), and a row in the primitives test table.
#include <memory>

#include "platform/Mesh.h"

namespace platform {

struct Primitives {
    // Unit cube, -0.5..0.5 on every axis, uv 0..1 on each face.
    static std::shared_ptr<Mesh> Cube();
    // size x size on x-z facing +y; uv runs 0..uvTiles across each side.
    static std::shared_ptr<Mesh> Plane(float size = 1.0f, float uvTiles = 1.0f);
    // 1 x 1 on x-y facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad();
    // Radius 0.5, height 1, axis y, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);
    // Base radius 0.5 at y = -0.5, apex at y = 0.5, with a base cap.
    static std::shared_ptr<Mesh> Cone(int segments = 24);
    // Radius 0.5; segments around the equator (half as many rings).
    static std::shared_ptr<Mesh> Sphere(int segments = 24);
    // Ring in the x-z plane: majorRadius to the tube's centre, minorRadius of the tube.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.35f, float minorRadius = 0.15f,
                                       int segments = 32, int sides = 12);
    // Unit cube with edges and corners rounded to `bevel` (0..0.5).
    static std::shared_ptr<Mesh> RoundedBox(float bevel = 0.1f, int bevelSegments = 2);
    // Arrow lying on x-z inside the unit square, pointing +z, top face +y,
    // `thickness` tall from y = 0 (0 gives a single flat face).
    static std::shared_ptr<Mesh> Arrow(float thickness = 0.06f);
    // Cupped flower petal: base at the origin, tip at z = length, both sides
    // shaded. Rotate copies about y to make a flower.
    static std::shared_ptr<Mesh> Petal(float length = 0.5f, float width = 0.28f, float cup = 0.25f,
                                       int segments = 8);

    // An independent, changeable copy with its own id.
    static std::shared_ptr<Mesh> Clone(const Mesh& mesh);
};

}  // namespace platform
