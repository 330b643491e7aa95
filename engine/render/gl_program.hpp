#pragma once
// Shader programs and the uniforms the renderers set, with build failures reported as error lines.
#include "engine/math/math.hpp"

namespace engine::gl {

// The linked program, or 0 (and an error line naming it) when a stage does not build.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, const char* name);

void setVec3(unsigned program, const char* name, const Vec3& v);
void setVec4(unsigned program, const char* name, const Vec4& v);
void setColor(unsigned program, const char* name, const Color& c);
void setMat4(unsigned program, const char* name, const Mat4& m);
void setFloat(unsigned program, const char* name, float v);
void setInt(unsigned program, const char* name, int v);

}  // namespace engine::gl
