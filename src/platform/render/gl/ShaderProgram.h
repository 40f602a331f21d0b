// A linked GL shader program with its uniforms looked up by name once and cached, so the
// renderers can set lights, fog and materials by name every frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace platform::gl {

class ShaderProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log, naming `name`.
  ShaderProgram(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  // Uniforms the program does not have (optimised away) are skipped.
  void set(const char* name, int value);
  void set(const char* name, float value);
  void set(const char* name, Vec2 value);
  void set(const char* name, Vec3 value);
  void set(const char* name, const Color& value);
  void set(const char* name, const Mat4& value);
  void setArray(const char* name, const float* vec4s, int count);

 private:
  int location(const char* name);

  std::string m_name;
  unsigned m_program = 0;
  // Found by the name as given, without building a string for each lookup.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_locations;
};

}  // namespace platform::gl
