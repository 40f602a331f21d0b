/*
 * Collects a frame's interface as triangles in memory and draws them in one go. After begin() sets
 * the size and empties the queue, drawQuad() and drawText() append screen-space vertices to one
 * array, and a Run marks each stretch that shares a texture. Then end() uploads the array once and
 * issues a draw call per run, in queued order, so later pieces cover earlier ones. Glyph pages are
 * copied from the font atlas into textures, with revision numbers telling when a copy is stale.
 */
#include "platform/render/gl/InterfaceRenderer.h"

#include "platform/render/gl/VertexLayout.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Texture.h"

namespace platform::gl {

namespace {

// Maps pixels to clip space: on a screen 1920 wide, x = 0, 960 and 1920 become -1, 0 and 1. Both
// spaces have y up, so nothing is flipped.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyph pages hold coverage in the red channel; images are plain colour.
const char* kFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  o_color = u_coverage == 1 ? vec4(v_color.rgb, v_color.a * texel.r) : v_color * texel;
}
)";

// Position, texture coordinate and colour. The count and order must agree with the shader's
// inputs, setFloatAttributes() and addTriangle().
constexpr int kVertexFloats = 2 + 2 + 4;

struct Vertex {
  Vec2 position;
  Vec2 uv;
};

// A stretch of the vertex array, counted in vertices and not floats. A null texture stands for
// white and is replaced in end().
struct Run {
  const Texture* texture;
  std::size_t firstVertex;
  std::size_t vertexCount;
};

// NaN and infinity become 0, which the callers treat as invisible.
float safeAlpha(float a) { return std::isfinite(a) ? clamp01(a) : 0.0f; }

}  // namespace

struct InterfaceRenderer::Impl {
  // Members are initialised in declaration order, so this reference must stay above the layout
  // cache built from it.
  FontSet& fonts;
  TextLayoutCache layouts{fonts};
  ShaderProgram program{"interface", kVertex, kFragment};
  std::unique_ptr<Texture> white = Texture::white();
  std::vector<std::unique_ptr<Texture>> pages;
  // Runs parallel to the pages: the atlas revision each texture last received.
  std::vector<unsigned> pageRevisions;
  GLuint vao = 0;
  GLuint buffer = 0;
  std::vector<float> vertices;
  std::vector<Run> runs;
  int width = 1;
  int height = 1;

  explicit Impl(FontSet& f) : fonts(f) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    // Attribute pointers remember the array buffer bound when they are set, so the buffer is bound
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    setFloatAttributes({2, 2, 4});  // position, texture coordinate, colour
    glBindVertexArray(0);
  }

  ~Impl() {
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
  }

  // Starts a new run when the texture changes.
  void useTexture(const Texture* texture) {
    // Only neighbours are merged. Textures A, B, A give three runs, since joining the two A pieces
    // would change what covers what. With 48 floats stored, a new run starts at vertex 6.
    if (runs.empty() || runs.back().texture != texture)
      runs.push_back({texture, vertices.size() / kVertexFloats, 0});
  }

  // Needs an earlier useTexture() since begin(), because it extends the last run and there must be
  // one.
  void addTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Color& colour) {
    for (const Vertex* v : {&a, &b, &c})
      vertices.insert(vertices.end(),
                      {v->position.x, v->position.y, v->uv.x, v->uv.y, colour.r, colour.g, colour.b, colour.a});
    runs.back().vertexCount += 3;
  }

  // The glyph page's texture, created or refreshed when the atlas changed.
  const Texture* pageTexture(int page) {
    GlyphAtlas& atlas = fonts.atlas();
    if (page < 0 || page >= atlas.pageCount()) return nullptr;
    // New slots stay null until a page is wanted; the 0 beside them is replaced when the texture
    // is made.
    while (static_cast<int>(pages.size()) < atlas.pageCount()) {
      pages.push_back(nullptr);
      pageRevisions.push_back(0);
    }
    const auto i = static_cast<std::size_t>(page);
    if (!pages[i]) {
      pages[i] = std::make_unique<Texture>(atlas.pageSize(), atlas.pageSize(), TextureFormat::Coverage,
                                           atlas.pixels(page).data());
      pageRevisions[i] = atlas.revision(page);
    } else if (pageRevisions[i] != atlas.revision(page)) {
      // The texture object is updated in place, so runs already queued with its pointer stay valid
      // and show the new pixels.
      pages[i]->update(atlas.pixels(page).data());
      pageRevisions[i] = atlas.revision(page);
    }
    return pages[i].get();
  }

  void refreshPages() {
    for (int p = 0; p < fonts.atlas().pageCount(); ++p) pageTexture(p);
  }
};

InterfaceRenderer::InterfaceRenderer(FontSet& fonts) : m_impl(std::make_unique<Impl>(fonts)) {}
InterfaceRenderer::~InterfaceRenderer() = default;

FontSet& InterfaceRenderer::fonts() { return m_impl->fonts; }

const TextLayout& InterfaceRenderer::layout(const void* owner, const TextSource& source) {
  return m_impl->layouts.layout(owner, source);
}

const TextLayoutCache& InterfaceRenderer::layouts() const { return m_impl->layouts; }

void InterfaceRenderer::begin(int width, int height) {
  // The shader divides by the screen size, so an empty window counts as one pixel.
  m_impl->width = std::max(width, 1);
  m_impl->height = std::max(height, 1);
  m_impl->vertices.clear();
  m_impl->runs.clear();
}

// Invisible or unfilled quads return before useTexture(), so they neither add an empty run nor
// split a batch.
void InterfaceRenderer::drawQuad(const InterfaceQuad& q, float alpha) {
  Color colour = q.color;
  colour.a *= safeAlpha(alpha);
  if (colour.a <= 0.0f) return;
  const std::vector<Vec2> fan = fillFan(q.fill);
  if (fan.size() < 3) return;
  m_impl->useTexture(q.texture);
  // The unit square onto the quad and onto the texture's rectangle.
  const Vec2 origin = q.corners[0], across = q.corners[3] - origin, up = q.corners[1] - origin;
  // The third corner is not read, as the other three fix the parallelogram. With the origin at
  // (100, 50), across (200, 0) and up (0, 80), the unit point (0.5, 1) lands on (200, 130).
  auto vertexAt = [&](Vec2 unit) {
    return Vertex{origin + across * unit.x + up * unit.y,
                  {lerp(q.uvMin.x, q.uvMax.x, unit.x), lerp(q.uvMin.y, q.uvMax.y, unit.y)}};
  };
  const Vertex hub = vertexAt(fan[0]);
  // A fan of n points gives n - 2 triangles: a whole square's 4 points make 2.
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) m_impl->addTriangle(hub, vertexAt(fan[i]), vertexAt(fan[i + 1]), colour);
}

void InterfaceRenderer::drawText(const TextLayout& text, const TextPlacement& placement, const Color& tint) {
  const float a = safeAlpha(tint.a);
  if (a <= 0.0f) return;
  const GlyphAtlas& atlas = m_impl->fonts.atlas();
  const float page = static_cast<float>(atlas.pageSize());
  for (const PlacedGlyph& g : text.glyphs) {
    const Texture* texture = m_impl->pageTexture(g.image.page);
    if (!texture) continue;
    Color colour{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * a};
    m_impl->useTexture(texture);
    // Atlas rows count from the top; texture rows from the bottom.
    const float u0 = static_cast<float>(g.image.x) / page, u1 = static_cast<float>(g.image.x + g.image.width) / page;
    // On a 512-pixel page, a glyph 32 high at row 0 spans v from 1 down to 0.9375.
    const float vTop = 1.0f - static_cast<float>(g.image.y) / page;
    const float vBottom = 1.0f - static_cast<float>(g.image.y + g.image.height) / page;
    // Layout y grows downwards. With the default steps and the origin at (10, 100), layout point
    // (3, 5) goes to (13, 95).
    auto at = [&](float x, float y) { return placement.origin + placement.right * x + placement.down * y; };
    const Vertex topLeftCorner{at(g.x0, g.y0), {u0, vTop}};
    const Vertex topRight{at(g.x1, g.y0), {u1, vTop}};
    const Vertex bottomRight{at(g.x1, g.y1), {u1, vBottom}};
    const Vertex bottomLeft{at(g.x0, g.y1), {u0, vBottom}};
    // The winding does not matter, because end() turns face culling off.
    m_impl->addTriangle(topLeftCorner, topRight, bottomRight, colour);
    m_impl->addTriangle(topLeftCorner, bottomRight, bottomLeft, colour);
  }
}

int InterfaceRenderer::end() {
  Impl& r = *m_impl;
  // Comes before the early return, so layouts are also dropped in a frame that draws nothing.
  r.layouts.forgetUnused();
  if (r.runs.empty()) return 0;
  // Glyphs added after a page was first used in this frame reach the GPU before drawing.
  r.refreshPages();
  glViewport(0, 0, r.width, r.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Interface colours are screen values, blended as they look.
  glDisable(GL_FRAMEBUFFER_SRGB);
  r.program.use();
  r.program.set("u_screen", Vec2{static_cast<float>(r.width), static_cast<float>(r.height)});
  r.program.set("u_texture", 0);
  glBindVertexArray(r.vao);
  glBindBuffer(GL_ARRAY_BUFFER, r.buffer);
  // Replacing the whole store each frame lets the driver hand out fresh memory instead of waiting
  // for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.vertices.size() * sizeof(float)), r.vertices.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  for (const Run& run : r.runs) {
    if (run.vertexCount == 0) continue;
    const Texture* texture = run.texture ? run.texture : r.white.get();
    // Tells the shader whether the red channel is glyph coverage or the texel is a full colour.
    r.program.set("u_coverage", texture->format() == TextureFormat::Coverage ? 1 : 0);
    texture->bind(0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount));
    ++calls;
  }
  glBindVertexArray(0);
  // Blending and depth testing are put back, but culling and sRGB encoding stay off; whatever
  // draws next must set those itself.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  r.runs.clear();
  r.vertices.clear();
  return calls;
}

}  // namespace platform::gl
