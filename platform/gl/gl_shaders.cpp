#include "gl/gl_shaders.h"

namespace platform::gl::shaders {

// The sky and the fog share one colour function, so fogged stairs fade exactly into the
// sky behind them.
#define SKY_COLOR_GLSL \
  "uniform float u_skyMode;  // the gradient sky box's share; the solid background colour has the rest\n" \
  "uniform vec3 u_background;\n" \
  "uniform vec3 u_skyZenith;\n" \
  "uniform vec3 u_skyHorizon;\n" \
  "uniform vec3 u_skyBelow;\n" \
  "vec3 skyColor(vec3 dir) {\n" \
  "  if (u_skyMode <= 0.0) return u_background;\n" \
  "  float y = dir.y;\n" \
  "  // a wide pale band at the horizon that deepens slowly towards the zenith\n" \
  "  float up = 1.0 - exp(-max(y, 0.0) * 2.6);\n" \
  "  vec3 above = mix(u_skyHorizon, u_skyZenith, up / (1.0 - exp(-2.6)));\n" \
  "  vec3 below = mix(u_skyHorizon, u_skyBelow, smoothstep(0.0, 0.35, -y));\n" \
  "  return mix(u_background, y >= 0.0 ? above : below, min(u_skyMode, 1.0));\n" \
  "}\n"

// Fog is worked out per vertex (colour in rgb, amount in a): it changes slowly across a
// face, and a software rasteriser pays for every per-pixel instruction.
#define FOG_GLSL \
  "uniform vec3 u_eye;\n" \
  "uniform vec3 u_fog;  // start, end (world units from the eye), strength at the end\n" \
  "vec4 fogAt(vec3 world) {\n" \
  "  vec3 toPoint = world - u_eye;\n" \
  "  float dist = length(toPoint);\n" \
  "  return vec4(skyColor(toPoint / max(dist, 1e-4)), smoothstep(u_fog.x, u_fog.y, dist) * u_fog.z);\n" \
  "}\n"

// Each mesh instance's placement, normal matrix and colour (the locations of MeshAttribute):
// the meshes and the edge blend's lines read the same instance buffer.
#define MESH_INSTANCE_GLSL \
  "layout(location = 3) in vec4 i_model0;\n" \
  "layout(location = 4) in vec4 i_model1;\n" \
  "layout(location = 5) in vec4 i_model2;\n" \
  "layout(location = 6) in vec4 i_model3;\n" \
  "layout(location = 7) in vec4 i_normal0;  // w: 1 for unlit\n" \
  "layout(location = 8) in vec4 i_normal1;\n" \
  "layout(location = 9) in vec4 i_normal2;\n" \
  "layout(location = 10) in vec4 i_color;\n"

// The sky is a grid of kSkyColumns x kSkyRows cells over the screen, coloured per vertex:
// the gradient is smooth, and a software rasteriser shades a full screen of pixels slowly.
const char* const kSkyVertex = SKY_COLOR_GLSL R"(
uniform mat4 u_invViewProj;  // inverse of projection times the view's rotation
uniform vec2 u_cells;        // columns, rows
out vec3 v_sky;
const vec2 kCorner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
  int cell = gl_VertexID / 6;
  int columns = int(u_cells.x);
  vec2 p = (vec2(float(cell % columns), float(cell / columns)) + kCorner[gl_VertexID % 6]) / u_cells * 2.0 - 1.0;
  vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
  v_sky = skyColor(normalize(far.xyz / far.w));
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn after the meshes, only where none are
}
)";

const char* const kSkyFragment = R"(
in vec3 v_sky;
out vec4 o_color;
void main() { o_color = vec4(v_sky, 1.0); }
)";

// Ambient and sun are worked out per vertex: exact on the flat faces of boxes and gems, and
// smooth enough on the ball; only the highlight of shiny shapes is per pixel. The source
// comes in three cuts, chosen by a #define in front of it (kMeshShinyDefine, ...), because
// a software rasteriser pays for every interpolated value and every per-pixel instruction:
// matte untextured meshes (the stairs, most of the screen) get their whole colour per
// vertex, matte textured ones a scale and offset on the texel, and only the shiny ones
// (ball, gems) carry normals and positions to the pixel for the highlight.
const char* const kMeshVertex = SKY_COLOR_GLSL FOG_GLSL MESH_INSTANCE_GLSL R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 11) in vec4 i_uvRect;  // scale, offset: the part of the texture the mesh shows
uniform mat4 u_viewProj;
uniform vec3 u_toLight;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform bool u_twoSided;  // quads: lit on whichever side faces the eye
#if defined(MESH_SHINY)
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_light;
out vec4 v_fog;
flat out float v_unlit;
#elif defined(MESH_TEXTURED)
out vec2 v_uv;
out vec3 v_scale;   // the texel's colour times this ...
out vec3 v_offset;  // ... plus this (the fog) ...
out float v_alpha;  // ... at this opacity
#else
out vec4 v_color;  // final, premultiplied
#endif
void main() {
  vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
  vec3 n = normalize(mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal);
  if (u_twoSided && dot(n, u_eye - world.xyz) < 0.0) n = -n;
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
  vec3 light = i_normal0.w > 0.5 ? vec3(1.0) : ambient + u_sunColor * max(dot(n, u_toLight), 0.0);
  vec4 fog = fogAt(world.xyz);
#if defined(MESH_SHINY)
  v_world = world.xyz;
  v_normal = n;
  v_uv = a_uv * i_uvRect.xy + i_uvRect.zw;
  v_color = i_color;
  v_unlit = i_normal0.w;
  v_light = light;
  v_fog = fog;
#elif defined(MESH_TEXTURED)
  v_uv = a_uv * i_uvRect.xy + i_uvRect.zw;
  v_scale = i_color.rgb * light * (1.0 - fog.a);
  v_offset = fog.rgb * fog.a;
  v_alpha = i_color.a;
#else
  v_color = vec4(mix(i_color.rgb * light, fog.rgb, fog.a) * i_color.a, i_color.a);
#endif
  gl_Position = u_viewProj * world;
}
)";

const char* const kMeshFragment = R"(
out vec4 o_color;
#if defined(MESH_SHINY)
uniform sampler2D u_texture;
uniform bool u_textured;
uniform vec3 u_eye;
uniform vec3 u_toLight;
uniform vec3 u_sunColor;
uniform float u_specular;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_light;
in vec4 v_fog;
flat in float v_unlit;
void main() {
  vec4 base = v_color;
  if (u_textured) base *= texture(u_texture, v_uv);
  vec3 color = base.rgb * v_light;
  if (v_unlit < 0.5) {
    vec3 h = normalize(u_toLight + normalize(u_eye - v_world));
    color += u_sunColor * (pow(max(dot(normalize(v_normal), h), 0.0), 40.0) * u_specular);
  }
  color = mix(color, v_fog.rgb, v_fog.a);
  o_color = vec4(color * base.a, base.a);  // premultiplied
}
#elif defined(MESH_TEXTURED) && defined(MESH_LABEL)
uniform sampler2D u_texture;  // the glyph atlas
uniform float u_edge;         // distance value on the glyph outline
in vec2 v_uv;
in vec3 v_scale;
in vec3 v_offset;
in float v_alpha;
void main() {
  float d = texture(u_texture, v_uv).r;
  float w = max(fwidth(d) * 0.6, 1e-3);
  float fill = smoothstep(u_edge - w, u_edge + w, d);
  // a thin darker rim keeps a pastel label readable against a pastel stair
  float rim = smoothstep(u_edge - 0.16 - w, u_edge - 0.16 + w, d);
  float alpha = rim * v_alpha;
  if (alpha < 0.004) discard;
  o_color = vec4((mix(0.38, 1.0, fill) * v_scale + v_offset) * alpha, alpha);  // premultiplied, fogged
}
#elif defined(MESH_TEXTURED)
uniform sampler2D u_texture;
in vec2 v_uv;
in vec3 v_scale;
in vec3 v_offset;
in float v_alpha;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  float alpha = v_alpha * texel.a;
  o_color = vec4((texel.rgb * v_scale + v_offset) * alpha, alpha);  // premultiplied
}
#else
in vec4 v_color;
void main() { o_color = v_color; }
#endif
)";

const char* const kMeshShinyDefine = "#define MESH_SHINY\n";
const char* const kMeshTexturedDefine = "#define MESH_TEXTURED\n";
const char* const kMeshFlatDefine = "";
const char* const kMeshLabelDefine = "#define MESH_LABEL\n";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;  // pixels, top-left origin
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_rect;  // half width, half height, corner radius, mode
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_outline;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
flat out vec3 v_shape;
flat out int v_mode;
out vec4 v_color;
flat out vec4 v_outline;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_shape = a_rect.xyz;
  v_mode = int(a_rect.w + 0.5);
  v_color = a_color;
  v_outline = a_outline;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// A software rasteriser runs every branch of a shader for every pixel, so the lit sphere's
// picture, costly and seen only in the shop, is its own cut (kUiSphereDefine in front).
const char* const kUiSphereDefine = "#define UI_SPHERE\n";
const char* const kUiFragment = R"(
uniform sampler2D u_texture;
uniform float u_edge;  // distance value on a glyph's outline
in vec2 v_uv;
in vec2 v_local;
flat in vec3 v_shape;
flat in int v_mode;
in vec4 v_color;
flat in vec4 v_outline;
out vec4 o_color;
// Coverage of the rounded rectangle at this pixel: signed distance, one pixel of ramp.
float roundedCoverage() {
  float r = v_shape.z;
  vec2 q = abs(v_local) - (v_shape.xy - vec2(r));
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - dist, 0.0, 1.0);
}
#if defined(UI_SPHERE)
// An equirectangular picture on a sphere filling the inscribed circle, seen from -z as the
// world's cameras see a sphere (u grows to the right), tipped towards the viewer so a pole
// shows too, lit from the upper left with a soft highlight.
vec4 spherePicture() {
  float radius = min(v_shape.x, v_shape.y);
  vec2 p = v_local / radius;  // y down
  float r = length(p);
  float cover = clamp((1.0 - r) * radius + 0.5, 0.0, 1.0);
  vec3 n = vec3(p.x, -p.y, -sqrt(max(1.0 - r * r, 0.0)));
  const float c = 0.94, s = 0.342;  // cos and sin of 20 degrees
  vec3 q = vec3(n.x, c * n.y + s * n.z, c * n.z - s * n.y);
  float u = fract(atan(q.z, q.x) / 6.2831853);
  float v = acos(clamp(q.y, -1.0, 1.0)) / 3.1415927;
  // Derivatives of u without the jump at the seam, so the seam column keeps its mip level.
  float w = fract(u + 0.5);
  float dux = abs(dFdx(u)) < abs(dFdx(w)) ? dFdx(u) : dFdx(w);
  float duy = abs(dFdy(u)) < abs(dFdy(w)) ? dFdy(u) : dFdy(w);
  vec4 texel = textureGrad(u_texture, vec2(u, v), vec2(dux, dFdx(v)), vec2(duy, dFdy(v)));
  vec3 toLight = normalize(vec3(-0.45, 0.6, -0.65));
  float diffuse = max(dot(n, toLight), 0.0);
  float highlight = pow(max(dot(reflect(-toLight, n), vec3(0.0, 0.0, -1.0)), 0.0), 28.0);
  vec3 lit = texel.rgb * (0.42 + 0.68 * diffuse) + vec3(0.38 * highlight);
  return vec4(min(lit, vec3(1.0)), 1.0) * cover;
}
#endif
void main() {
  vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
  // Sprites and text read the same texel: one fetch serves both branches, all of which a
  // software rasteriser runs.
  vec4 texel = texture(u_texture, v_uv);
#if defined(UI_SPHERE)
  if (v_mode == 4) {
    o_color = spherePicture() * tint;
  } else
#endif
  if (v_mode == 0) {
    o_color = tint * roundedCoverage();
  } else if (v_mode == 1) {
    o_color = texel * tint * roundedCoverage();  // texture is premultiplied
  } else {
    float d = texel.r;
    float w = max(fwidth(d) * 0.6, 1e-3);
    float edge = v_mode == 3 ? u_edge + 0.08 : u_edge;  // the regular weight is a thinner cut
    float fill = smoothstep(edge - w, edge + w, d);
    // An outline: the same field cut further out (v_shape.z distance units), in its own ink
    // under the letters, in the same one draw.
    float ring = v_outline.a > 0.0 ? smoothstep(edge - v_shape.z - w, edge - v_shape.z + w, d) : 1.0;
    vec4 ink = vec4(v_outline.rgb * v_outline.a, v_outline.a);
    o_color = mix(ink, tint, fill) * ring;
  }
}
)";

// The edge blend: the opaque meshes' edges drawn again as lines over the frame
// (edge_blend_pass.h). A line knows where its edge lies to a fraction of a pixel and the
// colour of the faces either side (lit and fogged as the mesh program lights them), so the
// pixel nearest the edge in each row or column takes its share of the colour across the
// edge, blended over what is there: no read of the frame, no texture but the mesh's own.
// An edge shows where it is a crease or border between faces the eye sees, or the outline
// between a face turned to the eye and one turned away; the rest fall off the screen. Past
// an outline only the outer pixels blend (the colour beyond is not known to the line).
const char* const kEdgeBlendVertex = SKY_COLOR_GLSL FOG_GLSL MESH_INSTANCE_GLSL R"(
layout(location = 0) in vec3 a_from;
layout(location = 1) in vec3 a_to;
layout(location = 2) in vec3 a_face1;
layout(location = 12) in vec3 a_face2;
layout(location = 14) in vec3 a_inside1;
layout(location = 15) in vec2 a_uv;
layout(location = 13) in vec2 a_endKind;  // which end (0, 1); Smooth 0, Crease 1, Border 2
uniform mat4 u_viewProj;
uniform vec2 u_screen;  // pixels
uniform vec3 u_toLight;
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
flat out vec3 v_line;     // a x + b y + c: how far the edge lies from the pixel along the blend's axis
flat out float v_sideA;   // the sign of that on side A: face 1's side of the line
flat out vec4 v_acrossA;  // for pixels on side A: the colour beyond the edge (a texel's scale) and its weight
flat out vec4 v_acrossB;  // and for pixels on side B
out vec2 v_uv;
out vec3 v_fog;           // added to the scaled texel: the fog's colour times its amount
vec2 pixel(vec4 clip) { return (clip.xy / clip.w * 0.5 + 0.5) * u_screen; }
// Off the screen: the line is clipped away.
void leaveOut() {
  gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
  v_line = vec3(0.0);
  v_sideA = 0.0;
  v_acrossA = v_acrossB = vec4(0.0);
  v_uv = vec2(0.0);
  v_fog = vec3(0.0);
}
vec3 lit(vec3 n) {
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
  return i_normal0.w > 0.5 ? vec3(1.0) : ambient + u_sunColor * max(dot(n, u_toLight), 0.0);
}
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  mat3 normals = mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz);
  vec3 from = (model * vec4(a_from, 1.0)).xyz;
  vec3 to = (model * vec4(a_to, 1.0)).xyz;
  vec3 n1 = normalize(normals * a_face1), n2 = normalize(normals * a_face2);
  vec3 toEye = u_eye - from;
  bool seen1 = dot(n1, toEye) > 0.0, seen2 = dot(n2, toEye) > 0.0;
  bool border = a_endKind.y > 1.5;
  bool crease = seen1 && seen2 && a_endKind.y > 0.5 && !border;
  vec4 clipFrom = u_viewProj * vec4(from, 1.0);
  vec4 clipTo = u_viewProj * vec4(to, 1.0);
  vec4 clipInside = u_viewProj * (model * vec4(a_inside1, 1.0));
  if (!(border || crease || seen1 != seen2) || min(min(clipFrom.w, clipTo.w), clipInside.w) < 1e-3) {
    leaveOut();
    return;
  }
  vec2 p = pixel(clipFrom), d = pixel(clipTo) - p;
  // Edges along a pixel row or column have no steps to smooth, and a speck of an edge shows
  // none: each line costs the software rasteriser its set-up, so those are left out.
  if (min(abs(d.x), abs(d.y)) < 0.5 || dot(d, d) < 4.0) {
    leaveOut();
    return;
  }
  if (abs(d.x) >= abs(d.y)) {
    float k = d.y / d.x;
    v_line = vec3(k, -1.0, p.y - k * p.x);
  } else {
    float k = d.x / d.y;
    v_line = vec3(-1.0, k, p.x - k * p.y);
  }
  vec2 inside = pixel(clipInside);
  v_sideA = dot(v_line.xy, inside) + v_line.z >= 0.0 ? 1.0 : -1.0;
  vec3 world = mix(from, to, a_endKind.x);
  vec4 fog = fogAt(world);
  vec3 color1 = i_color.rgb * lit(n1) * (1.0 - fog.a), color2 = i_color.rgb * lit(n2) * (1.0 - fog.a);
  if (crease) {  // each side takes the other face's colour
    v_acrossA = vec4(color2, 1.0);
    v_acrossB = vec4(color1, 1.0);
  } else {  // an outline (both faces fold to side A) or a border: the seen face's colour, outside it
    v_acrossA = vec4(0.0);
    v_acrossB = vec4(seen1 || border ? color1 : color2, 1.0);
  }
  v_uv = a_uv;
  v_fog = fog.rgb * fog.a;
  // A little towards the eye, so the line passes the depth test on the faces it borders
  // (the picture does not move) and fails behind nearer shapes.
  gl_Position = u_viewProj * vec4(mix(u_eye, world, 0.997), 1.0);
}
)";

const char* const kEdgeBlendFragment = R"(
uniform sampler2D u_texture;  // the mesh's
flat in vec3 v_line;
flat in float v_sideA;
flat in vec4 v_acrossA;
flat in vec4 v_acrossB;
in vec2 v_uv;
in vec3 v_fog;
out vec4 o_color;
void main() {
  float away = dot(v_line.xy, gl_FragCoord.xy) + v_line.z;
  // The share of the pixel beyond the edge: none a half pixel or more from it.
  float share = max(0.5 - abs(away), 0.0);
  vec4 across = away * v_sideA > 0.0 ? v_acrossA : v_acrossB;
  vec3 color = texture(u_texture, v_uv).rgb * across.rgb + v_fog;
  o_color = vec4(color, 1.0) * (across.a * share);  // premultiplied, over the frame
}
)";

}  // namespace platform::gl::shaders
