// The game's own shapes, handed to the renderer as meshes in the unit cube: the cut diamond
// (table up, shiny), the obstacle's block with chamfered edges, and the coin (a disc along y
// with a raised rim round a sunken face). Made once, on first use, and shared by every
// renderer that draws them.
#pragma once

#include <engine/mesh.h>

#include <memory>

namespace game::look {

const std::shared_ptr<const engine::MeshData>& GemMesh();
const std::shared_ptr<const engine::MeshData>& BevelledBoxMesh();  // bevel 0.1 of the side
const std::shared_ptr<const engine::MeshData>& CoinMesh();

}  // namespace game::look
