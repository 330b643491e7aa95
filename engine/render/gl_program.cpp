/*
 * Builds a program from two shader sources and sets its uniforms by name. Each stage is compiled,
 * then both are linked, and every step passes through built(), which logs the driver's message on
 * failure. Failure travels upwards as 0, which GL never uses for a real shader or program.
 */
#include "engine/render/gl_program.hpp"

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

namespace engine::gl {
namespace {

// Shaders and programs report their build the same way; only the calls differ.
using StatusQuery = void (*)(GLuint, GLenum, GLint*);
using LogQuery = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
bool built(GLuint object, GLenum status, StatusQuery query, LogQuery readLog, const char* name, const char* what) {
  GLint ok = 0;
  query(object, status, &ok);
  if (ok) return true;
  // A longer driver log is cut to 2047 characters and its closing zero.
  char text[2048] = {};
  readLog(object, sizeof text, nullptr, text);
  logError("Shader \"", name, "\" does not ", what, ": ", text);
  return false;
}

unsigned compile(GLenum kind, const char* source, const char* name) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  if (built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, name, "compile")) return s;
  glDeleteShader(s);
  return 0;
}

}  // namespace

unsigned linkProgram(const char* vertex, const char* fragment, const char* name) {
  const GLuint v = compile(GL_VERTEX_SHADER, vertex, name);
  const GLuint f = compile(GL_FRAGMENT_SHADER, fragment, name);
  GLuint p = 0;
  // Both stages have been compiled by now, so one run reports the errors of both.
  if (v && f) {
    p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    if (!built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, name, "link")) {
      glDeleteProgram(p);
      p = 0;
    }
  }
  // A shader still attached to a live program is only marked for deletion and goes when the
  // program does, so this is right after success and failure alike.
  if (v) glDeleteShader(v);
  if (f) glDeleteShader(f);
  return p;
}

// The glUniform calls write to the program in use, so this program must be current before any
// setter here is called. A name it does not have gives location -1, which GL ignores.
void setVec3(unsigned program, const char* name, const Vec3& v) {
  glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setVec4(unsigned program, const char* name, const Vec4& v) {
  glUniform4f(glGetUniformLocation(program, name), v.x, v.y, v.z, v.w);
}
void setColor(unsigned program, const char* name, const Color& c) {
  glUniform3f(glGetUniformLocation(program, name), c.r, c.g, c.b);
}
void setMat4(unsigned program, const char* name, const Mat4& m) {
  // GL_FALSE means no transposing: the sixteen floats are read column by column.
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}
void setFloat(unsigned program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void setInt(unsigned program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }

}  // namespace engine::gl
