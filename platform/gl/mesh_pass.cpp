#include "gl/mesh_pass.h"

#include "gl/gl_shaders.h"
#include "gl/mesh_edges.h"
#include "gl/mesh_shapes.h"
#include "gl/unit_shapes.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace platform::gl {

namespace {

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer takes its pointer argument as
// a byte offset into that buffer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Shiny: spheres (the ball) and the meshes that ask for it; boxes and the rest stay matte (a
// shiny shape costs a program switch that the software rasteriser feels).
bool shiny(const MeshBatch& b) { return b.shape == engine::Shape::Sphere || (b.mesh && b.mesh->shiny); }

// A vertex array over a shape's vertices and the given element buffer; instance
// attributes are pointed at each batch's range when drawn.
void attribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
}

// Covers locations 3 to 11: four model columns, three normal columns, the colour and the uv
// rectangle. A divisor of 1 steps them once per instance instead of once per vertex. Their
// pointers are left to bindInstances, which has to run before a draw.
void enableInstanceAttributes() {
  for (GLuint a = shaders::kModel0; a <= shaders::kUvRect; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
}

void setUpVertexArray(GLuint vao, GLuint vertices, GLuint indices) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  // The element buffer binding is stored in the vertex array, so the array must already be bound
  // here; draws then need only bind the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  const GLsizei stride = sizeof(MeshVertex);
  attribute(shaders::kPosition, 3, stride, offsetof(MeshVertex, position));
  attribute(shaders::kNormal, 3, stride, offsetof(MeshVertex, normal));
  attribute(shaders::kUv, 2, stride, offsetof(MeshVertex, uv));
  enableInstanceAttributes();
}

void setUpEdgeArray(GLuint vao, GLuint vertices) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  const GLsizei stride = sizeof(EdgeVertex);
  attribute(shaders::kEdgeFrom, 3, stride, offsetof(EdgeVertex, from));
  attribute(shaders::kEdgeTo, 3, stride, offsetof(EdgeVertex, to));
  attribute(shaders::kEdgeFace1, 3, stride, offsetof(EdgeVertex, face1));
  attribute(shaders::kEdgeFace2, 3, stride, offsetof(EdgeVertex, face2));
  attribute(shaders::kEdgeInside1, 3, stride, offsetof(EdgeVertex, inside1));
  attribute(shaders::kEdgeUv, 2, stride, offsetof(EdgeVertex, uv));
  // Two floats are read from end onwards, so this takes in kind as well; the two fields must stay
  // next to each other in EdgeVertex.
  attribute(shaders::kEdgeEndKind, 2, stride, offsetof(EdgeVertex, end));
  enableInstanceAttributes();
}

}  // namespace

std::unique_ptr<MeshPass> MeshPass::Create(ProgramCache* cache, std::future<UnitShapes> shapes) {
  std::unique_ptr<MeshPass> pass(new MeshPass());
  pass->makePrograms(cache);
  pass->instanceBuffer_ = MakeBuffer();
  pass->labelBuffer_ = MakeBuffer();
  pass->uploadShapes(shapes.valid() ? shapes.get() : MakeUnitShapes());
  return pass;
}

// Builds no GL program yet, only the sources and the lookup to run after each link. The defines
// are indexed by Cut, so their order has to follow that enum. The lookup holds a reference to its
// element of programs_, which therefore must not move; Create keeps the pass on the heap, where
// handing over the unique_ptr leaves it in place.
void MeshPass::makePrograms(ProgramCache* cache) {
  // The labels' cut has the textured cut's vertex source to the letter: one vertex pipeline.
  const char* defines[kCuts] = {shaders::kMeshFlatDefine, shaders::kMeshTexturedDefine, shaders::kMeshShinyDefine,
                                shaders::kMeshTexturedDefine};
  for (int c = 0; c < kCuts; ++c) {
    Program& prog = programs_[static_cast<std::size_t>(c)];
    const std::string fragmentDefines = std::string(defines[c]) + (c == kLabel ? shaders::kMeshLabelDefine : "");
    prog.program = LazyProgram(std::string(defines[c]) + shaders::kMeshVertex,
                               fragmentDefines + shaders::kMeshFragment, [&prog](GLuint p) {
                                 prog.sky.Locate(p);
                                 prog.viewProj = glGetUniformLocation(p, "u_viewProj");
                                 prog.light.Locate(p);
                                 prog.specular = glGetUniformLocation(p, "u_specular");
                                 prog.texture = glGetUniformLocation(p, "u_texture");
                                 prog.textured = glGetUniformLocation(p, "u_textured");
                                 prog.twoSided = glGetUniformLocation(p, "u_twoSided");
                                 prog.edge = glGetUniformLocation(p, "u_edge");
                               },
                               cache);
  }
}

// Stops at the first program that fails; the ones after it stay untried and can still link on
// first use.
bool MeshPass::LinkAll(std::string& error) {
  for (Program& prog : programs_)
    if (!prog.program.Link(error)) return false;
  return true;
}

void MeshPass::uploadShapes(const UnitShapes& shapes) {
  for (std::size_t s = 0; s < shapes.size(); ++s) upload(shapes[s].mesh, shapes[s].edges, shapes_[s]);
}

void MeshPass::uploadCustomMeshes() {
  for (const MeshBatch& batch : batches_.batches) {
    if (!batch.mesh) continue;
    const auto known = std::find_if(custom_.begin(), custom_.end(),
                                    [&](const CustomMesh& c) { return c.data == batch.mesh; });
    if (known != custom_.end()) continue;
    CustomMesh& added = custom_.emplace_back();
    added.data = batch.mesh;
    upload(*batch.mesh, MeshEdges(*batch.mesh, kCreaseDegrees), added.mesh);
  }
}

const MeshPass::ShapeMesh& MeshPass::meshOf(const MeshBatch& batch) const {
  if (!batch.mesh) return shapes_[static_cast<std::size_t>(batch.shape)];
  for (const CustomMesh& c : custom_)
    if (c.data == batch.mesh) return c.mesh;
  return shapes_[static_cast<std::size_t>(engine::Shape::Box)];  // not reached: Prepare uploads them all
}

void MeshPass::upload(const MeshData& data, const std::vector<EdgeVertex>& edges, ShapeMesh& m) {
  m.vao = MakeVertexArray();
  m.vertices = MakeBuffer();
  m.indices = MakeBuffer();
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  setUpVertexArray(m.vao.get(), m.vertices.get(), m.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.edgeVao = MakeVertexArray();
  m.edgeVertices = MakeBuffer();
  m.edgeCount = static_cast<GLsizei>(edges.size());
  glBindBuffer(GL_ARRAY_BUFFER, m.edgeVertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(edges.size() * sizeof(EdgeVertex)), edges.data(),
               GL_STATIC_DRAW);
  setUpEdgeArray(m.edgeVao.get(), m.edgeVertices.get());
  glBindVertexArray(0);
}

void MeshPass::uploadInstances() {
  const std::size_t bytes = batches_.instances.size() * sizeof(MeshInstance);
  // Capacity only grows, to twice the need, so small rises in the count keep the same size. An
  // instance is 144 bytes: when 100 of them (14400) do not fit, capacity becomes 28800, which
  // lasts up to 200 instances.
  if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
  // Fresh storage every frame (orphaning), so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batches_.instances.data());
}

void MeshPass::Prepare(const ViewSetup& view, const std::vector<engine::RenderList::MeshItem>& items,
                       DrawStats& stats) {
  BuildMeshBatches(items, view.view, view.eye, batches_);
  uploadCustomMeshes();
  if (!batches_.instances.empty()) uploadInstances();
  stats.meshInstances += static_cast<int>(batches_.instances.size());
  for (Program& p : programs_) p.ready = false;  // a new view: its uniforms are still to set
  current_ = kCuts;
}

void MeshPass::DrawOpaque(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                          const RenderStyle& style, DrawStats& stats) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawBatches(false, view, assets, textures, style, stats);
}

void MeshPass::DrawTransparent(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                               const RenderStyle& style, DrawStats& stats) {
  // See-through batches are still tested against the opaque depth but do not write their own, so
  // one surface cannot hide another that is drawn after it. This relies on the opaque batches
  // being drawn first and on the back-to-front order from BuildMeshBatches.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  glDepthMask(GL_FALSE);
  drawBatches(true, view, assets, textures, style, stats);
  // Depth writes go back on because glClear obeys the mask too: left off, a later depth clear
  // would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void MeshPass::drawBatches(bool transparent, const ViewSetup& view, const engine::Assets& assets,
                           TextureCache& textures, const RenderStyle& style, DrawStats& stats) {
  current_ = kCuts;  // the sky may have drawn in between: take the program up again
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);
  for (const MeshBatch& batch : batches_.batches) {
    if (batch.transparent != transparent) continue;
    const GLuint texture = textures.Get(assets, batch.texture ? *batch.texture : std::string());
    const bool textured = texture != textures.white();  // a white texel costs a sample for nothing
    const bool isShiny = shiny(batch);
    Program* found = use(isShiny ? kShiny : textured ? kTextured : kFlat, view, style);
    if (!found) continue;
    Program& prog = *found;
    const bool twoSided = batch.shape == engine::Shape::Quad;
    twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    glUniform1i(prog.twoSided, twoSided ? 1 : 0);
    glFrontFace(batch.clockwise ? GL_CW : GL_CCW);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (prog.textured >= 0) glUniform1i(prog.textured, textured ? 1 : 0);
    if (prog.specular >= 0) glUniform1f(prog.specular, style.specular);
    const ShapeMesh& mesh = meshOf(batch);
    bindInstances(mesh.vao.get(), instanceBuffer_.get(), batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, batch.count);
    ++stats.drawCalls;
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Makes the cut's program current and returns it, or null when it does not link, in which case
// current_ keeps its value. Uniform values stay with a program object, so the view's are set only
// on its first use after Prepare. For batches going flat, textured, flat, the third step costs a
// glUseProgram and no uniform uploads.
MeshPass::Program* MeshPass::use(Cut cut, const ViewSetup& view, const RenderStyle& style) {
  Program& p = programs_[static_cast<std::size_t>(cut)];
  if (cut == current_) return &p;
  const GLuint program = p.program.get();
  if (!program) return nullptr;
  current_ = cut;
  glUseProgram(program);
  if (p.ready) return &p;
  p.ready = true;
  p.sky.Set(view, style);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  p.light.Set(style);
  // The sampler reads texture unit 0, the unit the draw methods make active before binding.
  if (p.texture >= 0) glUniform1i(p.texture, 0);
  return &p;
}

// Counts the leading instances whose origin lies within reach of the eye, stopping at the first
// beyond it. The eye must be the one given to Prepare, or the order does not hold. With reach 20
// and origins 5, 12 and 25 away, the squares 25 and 144 pass 400's test and 625 ends the loop,
// giving 2.
int MeshPass::nearInstances(const MeshBatch& batch, const engine::Vec3& eye, float reach) const {
  // An opaque batch runs near to far, so the near ones are a prefix of it.
  int count = 0;
  for (; count < batch.count; ++count) {
    // Elements 12 to 14 of a column-major matrix are its translation, the same point the batches
    // were sorted by.
    const float* model = batches_.instances[static_cast<std::size_t>(batch.first + count)].model;
    const engine::Vec3 d = engine::Vec3(model[12], model[13], model[14]) - eye;
    if (glm::dot(d, d) > reach * reach) break;
  }
  return count;
}

void MeshPass::DrawEdges(const ViewSetup& view, const engine::Assets& assets, TextureCache& textures,
                         const RenderStyle& style, DrawStats& stats) {
  current_ = kCuts;  // the edge blend's program is in use now
  glActiveTexture(GL_TEXTURE0);
  for (const MeshBatch& batch : batches_.batches) {
    if (batch.transparent) continue;
    const int near = nearInstances(batch, view.eye, style.edgeBlendReach);
    if (near == 0) continue;
    const ShapeMesh& mesh = meshOf(batch);
    glBindTexture(GL_TEXTURE_2D, textures.Get(assets, batch.texture ? *batch.texture : std::string()));
    bindInstances(mesh.edgeVao.get(), instanceBuffer_.get(), batch.first);
    glDrawArraysInstanced(GL_LINES, 0, mesh.edgeCount, near);
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
}

// Draws all glyphs in one call as instances of the quad shape, each picking its atlas cell through
// uvRect. They go into a buffer of their own, so the mesh instances from Prepare survive for draws
// that follow. The program is fetched before any state changes, so a failed link leaves blending
// and depth as they were.
void MeshPass::DrawLabels(const ViewSetup& view, const std::vector<MeshInstance>& glyphs, GLuint atlas, float edge,
                          const RenderStyle& style, DrawStats& stats) {
  if (glyphs.empty()) return;
  current_ = kCuts;  // other passes may have drawn since
  Program* prog = use(kLabel, view, style);
  if (!prog) return;
  const std::size_t bytes = glyphs.size() * sizeof(MeshInstance);
  // Grows as in uploadInstances: never shrinks, and doubles the need when it is exceeded.
  if (bytes > labelCapacity_) labelCapacity_ = bytes * 2;
  glBindBuffer(GL_ARRAY_BUFFER, labelBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(labelCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), glyphs.data());
  glUniform1f(prog->edge, edge);
  glUniform1i(prog->twoSided, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);  // labels hide behind stairs but never punch holes in each other
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied
  const ShapeMesh& quad = shapes_[static_cast<std::size_t>(engine::Shape::Quad)];
  bindInstances(quad.vao.get(), labelBuffer_.get(), 0);
  glDrawElementsInstanced(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(glyphs.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.drawCalls;
  stats.labelQuads += static_cast<int>(glyphs.size());
}

// Both bindings must come before the pointers: the vertex array stores each pointer together with
// the buffer bound at that moment. This is repeated for every draw, as an array keeps the range of
// the last batch that used it.
void MeshPass::bindInstances(GLuint vao, GLuint buffer, int first) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // ES 3.0 has no base instance, so the instance attributes point at the batch's range.
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  const GLsizei stride = sizeof(MeshInstance);
  // A mat4 attribute takes four locations, one per 16-byte column. For first = 10 the base is
  // 1440, so the model columns start at 1440, 1456, 1472 and 1488, the normal columns at 1504,
  // 1520 and 1536, the colour at 1552 and the uv rectangle at 1568.
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(shaders::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(MeshInstance, model) + static_cast<std::size_t>(c) * 16));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(shaders::kNormal0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(base + offsetof(MeshInstance, normalMatrix) + static_cast<std::size_t>(c) * 16));
  glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(shaders::kUvRect, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(MeshInstance, uvRect)));
}

}  // namespace platform::gl
