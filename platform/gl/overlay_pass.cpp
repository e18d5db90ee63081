#include "gl/overlay_pass.h"

#include "gl/gl_shaders.h"
#include "gl/mip_chain.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace platform::gl {

namespace {

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

template <class T>
void streamVertices(GLuint buffer, const std::vector<T>& data) {
  // Respecifying the whole store lets the driver supply new memory instead of waiting for draws
  // that still read the old contents.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

// The source colour is added unscaled, so it must already be multiplied by its alpha: 0.5 at alpha
// 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0.
void premultipliedBlending() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

std::unique_ptr<OverlayPass> OverlayPass::Create(const FontAtlas& font, ProgramCache* cache, const MipChain& atlasChain) {
  std::unique_ptr<OverlayPass> pass(new OverlayPass(font));
  pass->init(cache, atlasChain);
  return pass;
}

bool OverlayPass::LinkAll(std::string& error) { return ui_.program.Link(error) && uiSphere_.program.Link(error); }

void OverlayPass::init(ProgramCache* cache, const MipChain& atlasChain) {
  for (UiProgram* cut : {&ui_, &uiSphere_}) {
    const std::string fragment = std::string(cut == &uiSphere_ ? shaders::kUiSphereDefine : "") + shaders::kUiFragment;
    cut->program = LazyProgram(shaders::kUiVertex, fragment, [cut](GLuint p) {
      cut->screen = glGetUniformLocation(p, "u_screen");
      cut->texture = glGetUniformLocation(p, "u_texture");
      cut->edge = glGetUniformLocation(p, "u_edge");
    }, cache);
  }
  uploadAtlas(atlasChain);
  quadIndices_ = MakeBuffer();

  uiVao_ = MakeVertexArray();
  uiVertices_ = MakeBuffer();
  glBindVertexArray(uiVao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.get());
  const GLsizei uiStride = sizeof(UiVertex);
  glEnableVertexAttribArray(shaders::kUiPosition);
  glVertexAttribPointer(shaders::kUiPosition, 2, GL_FLOAT, GL_FALSE, uiStride, byteOffset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(shaders::kUiUv);
  glVertexAttribPointer(shaders::kUiUv, 2, GL_FLOAT, GL_FALSE, uiStride, byteOffset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(shaders::kUiLocal);
  glVertexAttribPointer(shaders::kUiLocal, 2, GL_FLOAT, GL_FALSE, uiStride, byteOffset(offsetof(UiVertex, localX)));
  glEnableVertexAttribArray(shaders::kUiRect);
  glVertexAttribPointer(shaders::kUiRect, 4, GL_FLOAT, GL_FALSE, uiStride, byteOffset(offsetof(UiVertex, halfW)));
  glEnableVertexAttribArray(shaders::kUiColor);
  glVertexAttribPointer(shaders::kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, byteOffset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(shaders::kUiOutline);
  glVertexAttribPointer(shaders::kUiOutline, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, byteOffset(offsetof(UiVertex, outline)));

  glBindVertexArray(0);
  ensureQuadIndices(1024);
}

void OverlayPass::uploadAtlas(const MipChain& chain) {
  atlas_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, atlas_.get());
  // Mipmapped: far labels and small type stay smooth.
  const bool madeBefore = chain.channels == 1 && chain.width == font_.width() && chain.height == font_.height() &&
                          !chain.bytes.empty();
  if (madeBefore)
    UploadMipChain(chain);
  else
    UploadMipmapped(font_.pixels(), font_.width(), font_.height(), 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Grows at least twofold, so slowly rising counts seldom rebuild: from 1024, 1500 quads give 2048,
// while 5000 give 5000. It leaves no vertex array bound when it grows.
void OverlayPass::ensureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
  std::vector<GLuint> indices;
  indices.reserve(quadIndexCapacity_ * 6);
  // Two triangles share corners 0 and 2; quad 1 yields 4, 5, 6, 4, 6, 7.
  for (GLuint q = 0; q < quadIndexCapacity_; ++q)
    for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
  // The element buffer binding lives in each vertex array; bind through one of them.
  glBindVertexArray(uiVao_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

const std::vector<MeshInstance>& OverlayPass::WorldLabels(const ViewSetup& view,
                                                          const std::vector<engine::RenderList::TextItem>& texts) {
  // The result refers to a member that the next call reuses.
  BuildWorldLabels(texts, font_, view.view, labels_, glyphs_);
  return labels_;
}

bool OverlayPass::useUi(UiProgram& cut, int width, int height) {
  const GLuint program = cut.program.get();
  if (!program) return false;
  glUseProgram(program);
  glUniform2f(cut.screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(cut.texture, 0);
  glUniform1f(cut.edge, font_.edge());
  return true;
}

void OverlayPass::DrawUi(const std::vector<engine::RenderList::UiItem>& items, const engine::Assets& assets,
                         TextureCache& textures, int width, int height, DrawStats& stats) {
  BuildUiGeometry(items, font_, uiGeometry_);
  if (uiGeometry_.vertices.empty()) return;
  const std::size_t quads = uiGeometry_.vertices.size() / 4;
  ensureQuadIndices(quads);
  streamVertices(uiVertices_.get(), uiGeometry_.vertices);

  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  premultipliedBlending();
  glBindVertexArray(uiVao_.get());
  const UiProgram* current = nullptr;
  for (const UiBatch& batch : uiGeometry_.batches) {
    UiProgram& cut = batch.sphere ? uiSphere_ : ui_;
    if (&cut != current) {
      if (!useUi(cut, width, height)) continue;
      current = &cut;
    }
    const GLuint texture = batch.texture == UiTexture::Atlas    ? atlas_.get()
                           : batch.texture == UiTexture::Sprite ? textures.Get(assets, *batch.sprite)
                                                                : textures.white();
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, batch.quadCount * 6, GL_UNSIGNED_INT,
                   byteOffset(static_cast<std::size_t>(batch.firstQuad) * 6 * sizeof(GLuint)));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  stats.uiQuads += static_cast<int>(quads);
}

}  // namespace platform::gl
