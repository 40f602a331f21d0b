/*
 * Compiles a vertex and a fragment stage, links them into one GL program and writes its uniforms
 * by name. A constructor call ends either with a linked program or with an exception, thrown after
 * the GL objects made so far are deleted. The setters find their uniform through location(), which
 * fills a cache as names come in. They write to whichever program is current, so use() has to come
 * before set() and setArray().
 */
#include "platform/render/gl/ShaderProgram.h"

#include <GL/glew.h>

#include <stdexcept>
#include <vector>

namespace platform::gl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // Holds at least one zeroed character, so a log of length 0 still reads as an empty, terminated
  // string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(const std::string& name, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object and has to be copied out before the delete.
    std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertexSource,
                             const std::string& fragmentSource)
    : m_name(name) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  // The destructor does not run for a constructor that throws, so the vertex shader is deleted by
  // hand here.
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  // Still attached, both shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = infoLog(m_program, true);
    glDeleteProgram(m_program);
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(m_program); }

void ShaderProgram::use() const { glUseProgram(m_program); }

int ShaderProgram::location(const char* name) {
  auto it = m_locations.find(std::string_view(name));
  if (it != m_locations.end()) return it->second;
  // The program is linked once, so a location stays good for its lifetime. A missing name gives
  // -1, which is cached too and not asked for again.
  int loc = glGetUniformLocation(m_program, name);
  m_locations.emplace(name, loc);
  return loc;
}

void ShaderProgram::set(const char* name, int value) {
  if (int loc = location(name); loc >= 0) glUniform1i(loc, value);
}

void ShaderProgram::set(const char* name, float value) {
  if (int loc = location(name); loc >= 0) glUniform1f(loc, value);
}

void ShaderProgram::set(const char* name, Vec2 value) {
  if (int loc = location(name); loc >= 0) glUniform2f(loc, value.x, value.y);
}

void ShaderProgram::set(const char* name, Vec3 value) {
  if (int loc = location(name); loc >= 0) glUniform3f(loc, value.x, value.y, value.z);
}

void ShaderProgram::set(const char* name, const Color& value) {
  if (int loc = location(name); loc >= 0) glUniform4f(loc, value.r, value.g, value.b, value.a);
}

void ShaderProgram::set(const char* name, const Mat4& value) {
  if (int loc = location(name); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, value.m);
}

// `count` is in vec4s, so `vec4s` must point to 4 * count floats.
void ShaderProgram::setArray(const char* name, const float* vec4s, int count) {
  if (int loc = location(name); loc >= 0 && count > 0) glUniform4fv(loc, count, vec4s);
}

}  // namespace platform::gl
