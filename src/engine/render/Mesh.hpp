// The built-in shapes as flat polygons in object space. Every shape fits the unit cube centred on the
// origin: a box of side 1, a cylinder and a cone of diameter 1 and height 1 (the cone's tip up), a
// sphere of diameter 1, a quad of 1 x 1 in the x-y plane facing -z, and a plane of 1 x 1 in the x-z
// plane facing up. The plane is cut into 8 x 8 cells so that clipping and SDL's affine texturing
// stay gentle when it is scaled into a large ground.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Cone, Quad, Plane };

// One flat convex polygon of a mesh: `count` vertices from `first`, and its outward normal.
struct MeshFace {
    int first = 0;
    int count = 0;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<MeshFace> faces;
    bool closed = true; // closed shapes hide their back faces; open ones (quad, plane) show both sides
};

// The shared mesh of a shape, built on first use.
const Mesh& GetMesh(MeshShape shape);

// Shape names as scene files write them: "box", "cylinder", "sphere", "cone", "quad", "plane".
const char* ShapeName(MeshShape shape);
bool ParseShape(std::string_view name, MeshShape& out);

} // namespace engine
