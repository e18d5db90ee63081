#include "gl/gl_renderer.h"

#include "gl/edge_blend_pass.h"
#include "gl/font_ahead.h"
#include "gl/font_atlas.h"
#include "gl/gl_shaders.h"
#include "gl/mesh_pass.h"
#include "gl/overlay_pass.h"
#include "gl/program_cache.h"
#include "gl/scene_target.h"
#include "gl/texture_cache.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform::gl {

bool ShadesOnTheCpu(std::string_view rendererName) {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader"})
    if (rendererName.find(cpu) != std::string_view::npos) return true;
  return false;
}

// The two locations stay -1 until the callback in makeSky fills them; GL silently ignores a
// uniform set at -1.
struct GlRenderer::Sky {
  LazyProgram program;
  GlVertexArray vao;  // empty: the grid comes from gl_VertexID
  SkyUniforms uniforms;
  GLint inverse = -1, cells = -1;
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(const std::string& fontPath, std::string& error) {
  return CreateWithFont(LoadFont(fontPath), error);
}

std::unique_ptr<GlRenderer> GlRenderer::CreateWithFont(LoadedFont font, std::string& error, const std::string& cacheDir,
                                                       std::future<UnitShapes> shapes) {
  return create(std::move(font), {}, error, cacheDir, std::move(shapes));
}

std::unique_ptr<GlRenderer> GlRenderer::CreateWithFont(FontAhead font, std::string& error, const std::string& cacheDir,
                                                       std::future<UnitShapes> shapes) {
  return create(std::move(font.font), font.atlasChain, error, cacheDir, std::move(shapes));
}

std::unique_ptr<GlRenderer> GlRenderer::create(LoadedFont font, const MipChain& atlasChain, std::string& error,
                                               const std::string& cacheDir, std::future<UnitShapes> shapes) {
  if (!font.notice.empty()) std::fprintf(stderr, "skystep: %s\n", font.notice.c_str());
  if (!font.atlas) {
    error = font.error;
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->init(std::move(font.atlas), atlasChain, cacheDir, std::move(shapes));
  return r;
}

void GlRenderer::init(std::unique_ptr<FontAtlas> font, const MipChain& atlasChain, const std::string& cacheDir,
                      std::future<UnitShapes> shapes) {
  if (!cacheDir.empty()) programs_ = ProgramCache::Open((std::filesystem::path(cacheDir) / kProgramCacheFile).string());
  if (programs_ && !programs_->notice().empty()) std::fprintf(stderr, "skystep: %s\n", programs_->notice().c_str());
  font_ = std::move(font);
  textures_ = std::make_unique<TextureCache>();
  meshes_ = MeshPass::Create(programs_.get(), std::move(shapes));
  overlay_ = OverlayPass::Create(*font_, programs_.get(), atlasChain);
  edges_ = EdgeBlendPass::Create(programs_.get());
  makeSky();
}

void GlRenderer::makeSky() {
  sky_ = std::make_unique<Sky>();
  Sky& sky = *sky_;
  // The callback keeps a reference to the heap-allocated Sky, which holds while sky_ owns that
  // same object; copying or moving the struct itself would leave it pointing at the old one.
  sky.program = LazyProgram(shaders::kSkyVertex, shaders::kSkyFragment, [&sky](GLuint p) {
    sky.uniforms.Locate(p);
    sky.inverse = glGetUniformLocation(p, "u_invViewProj");
    sky.cells = glGetUniformLocation(p, "u_cells");
  }, programs_.get());
  sky.vao = MakeVertexArray();
}

bool GlRenderer::LinkAllPrograms(std::string& error) {
  // The chain stops at the first failure, so error describes that one and later programs stay
  // untried. Save still runs, even after a failure.
  const bool linked =
      meshes_->LinkAll(error) && overlay_->LinkAll(error) && sky_->program.Link(error) && edges_->LinkAll(error);
  if (programs_) programs_->Save();
  return linked;
}

void GlRenderer::Draw(const engine::RenderList& list, const engine::Assets& assets, int width, int height) {
  stats_ = {};
  if (handOff_ == HandOff::Undecided) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    SetHandOffParts(name && ShadesOnTheCpu(name));
  }
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  if (list.views.empty()) {  // no camera: a plain backdrop under the UI
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * sceneScale_)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * sceneScale_)));
  const bool scaled = !list.views.empty() && (sceneWidth < width || sceneHeight < height);
  if (scaled) {
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    if (!sceneTarget_) sceneTarget_ = std::make_unique<SceneTarget>();
    sceneTarget_->Bind(static_cast<GLuint>(frame), sceneWidth, sceneHeight);
  }
  for (const auto& view : list.views) drawView(list, view, assets, scaled ? sceneWidth : width, scaled ? sceneHeight : height);
  if (scaled) sceneTarget_->Present(width, height);
  handOffPart();  // the UI's text is laid out while the scene is shaded
  overlay_->DrawUi(list.ui, assets, *textures_, width, height, stats_);
  if (programs_) programs_->Save();  // only the frames that linked a program from source write
}

void GlRenderer::AdoptTextures(std::vector<PreparedTexture> prepared) { textures_->Adopt(std::move(prepared)); }

void GlRenderer::SetSceneScale(float scale) { sceneScale_ = std::clamp(scale, 0.25f, 1.0f); }

void GlRenderer::drawView(const engine::RenderList& list, const engine::RenderList::View& view,
                          const engine::Assets& assets, int width, int height) {
  const ViewSetup setup = ViewSetup::From(view, style_);
  if (setup.skyBox >= 1.0f) {
    glClear(GL_DEPTH_BUFFER_BIT);  // the sky paints every pixel the meshes leave
  } else {
    glClearColor(setup.background.r, setup.background.g, setup.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  meshes_->Prepare(setup, list.meshes, stats_);
  meshes_->DrawOpaque(setup, assets, *textures_, style_, stats_);
  // The sky goes after the opaque meshes, on the far plane, so it is only shaded where it shows.
  if (setup.skyBox > 0.0f) drawSky(setup);
  handOffPart();
  // The opaque meshes' edges, over the sky; see-through meshes and labels are smooth already.
  if (style_.edgeBlend && meshes_->HasOpaque() && edges_->Begin(setup, style_, width, height)) {
    meshes_->DrawEdges(setup, assets, *textures_, style_, stats_);
    edges_->End();
    handOffPart();
  }
  meshes_->DrawTransparent(setup, assets, *textures_, style_, stats_);
  meshes_->DrawLabels(setup, overlay_->WorldLabels(setup, list.texts), overlay_->atlas(), overlay_->edge(), style_, stats_);
}

void GlRenderer::handOffPart() const {
  if (handOff_ == HandOff::On) glFlush();
}

void GlRenderer::drawSky(const ViewSetup& view) {
  const GLuint program = sky_->program.get();
  if (!program) return;
  glEnable(GL_DEPTH_TEST);
  // The sky's vertices lie at depth 1.0, the same value the depth clear leaves by default. GL_LESS
  // would reject them everywhere; GL_LEQUAL passes them just where no mesh wrote a nearer depth.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(program);
  sky_->uniforms.Set(view, style_);
  glUniformMatrix4fv(sky_->inverse, 1, GL_FALSE, glm::value_ptr(view.skyInverse));
  glUniform2f(sky_->cells, static_cast<float>(shaders::kSkyColumns), static_cast<float>(shaders::kSkyRows));
  glBindVertexArray(sky_->vao.get());
  // Six vertices make the two triangles of a cell, with no vertex buffer. The shader divides
  // gl_VertexID by 6: vertex 13 is corner 1 of cell 2.
  glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyColumns * shaders::kSkyRows * 6);
  glBindVertexArray(0);
  // Put back for the next view, whose depth clear would otherwise do nothing.
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

}  // namespace platform::gl
