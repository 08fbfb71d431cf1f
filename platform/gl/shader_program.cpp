/*
 * Builds a GL program from source parts: both shaders are compiled, attached and linked, and a
 * failed step frees its objects before throwing with the driver's log.
 */
#include "platform/gl/shader_program.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::gl {
namespace {

// The driver's log of a shader or program, as text.
template <typename GetLength, typename GetLog>
std::string Log(GLuint object, GetLength get_length, GetLog get_log) {
  GLint length = 0;
  get_length(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null. At least one byte is kept, so an absent log still
  // reads as an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  get_log(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, std::initializer_list<const char*> parts, const char* name) {
  const GLuint shader = glCreateShader(kind);
  // Null lengths mean that each part must be null-terminated. The parts are joined without a line
  // break between them, so a version line has to bring its own.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = Log(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(std::initializer_list<const char*> vertex,
                   std::initializer_list<const char*> fragment) {
  const GLuint vertex_shader = Compile(GL_VERTEX_SHADER, vertex, "vertex");
  GLuint fragment_shader = 0;
  try {
    fragment_shader = Compile(GL_FRAGMENT_SHADER, fragment, "fragment");
  } catch (...) {
    // Compile has already deleted its own failed shader, so only the vertex shader is left to
    // free.
    glDeleteShader(vertex_shader);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex_shader);
  glAttachShader(program, fragment_shader);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with the program, so
  // glDeleteProgram is enough if linking failed.
  glDeleteShader(vertex_shader);
  glDeleteShader(fragment_shader);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = Log(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    throw std::runtime_error("the shaders do not link: " + log);
  }
  return program;
}

}  // namespace platform::gl
