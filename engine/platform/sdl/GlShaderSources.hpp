// GlShaderSources: GLSL 3.30 sources of the GL device's passes — lit instanced meshes,
// shadow depth and UI quads. The lit program is made per quality and per kind of batch: its
// shadow filter, lighting extras and texture are compiled in or out, so no fragment pays for
// a branch or a texture read it never needs.
#pragma once

#include <string>

namespace engine::glsl {

// Attribute slots shared by every mesh VAO: per vertex 0-2, per instance 3-8.
// Instance colours are the same at every vertex, so they are passed flat.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iWorld;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;     // linear when not TEXTURED: the colour is the whole base
flat out vec3 vEmission;  // linear
#if SHADOW_MODE != 0
out vec4 vShadowPosition;
#endif

void main() {
  vec4 world = iWorld * vec4(aPosition, 1.0);
  // The inverse transpose keeps normals right under non-uniform scale (stretched boxes);
  // it is the cofactor matrix over the determinant, and only the determinant's sign
  // survives the normalisation.
  mat3 m = mat3(iWorld);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(cofactor[2], m[2]) < 0.0 ? -1.0 : 1.0;
  vNormal = normalize(cofactor * aNormal) * handedness;
  vWorldPosition = world.xyz;
  vUv = aUv;
#if TEXTURED
  vColor = iColor;
#else
  vColor = vec4(pow(max(iColor.rgb, vec3(0.0)), vec3(2.2)), iColor.a);
#endif
  vEmission = pow(max(iEmission.rgb, vec3(0.0)), vec3(2.2));
#if SHADOW_MODE != 0
  vShadowPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// SHADOW_MODE: 0 none, 1 one filtered tap, 2 nine filtered taps. EXTRAS: specular
// highlight and rim light. TEXTURED: the batch has a texture (without, white is assumed).
inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vEmission;
#if SHADOW_MODE != 0
in vec4 vShadowPosition;
#endif

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;     // 1 / shadow map size
uniform float uShadowStrength;  // 0..1
uniform vec3 uLightDirection;   // the way light travels, normalised
uniform vec3 uLightColor;       // linear, intensity applied
uniform vec3 uAmbient;          // linear
uniform vec3 uCameraPosition;

out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// Linear up to 0.8, then a smooth shoulder towards 1, so bright paint does not clip flat.
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - 0.8, vec3(0.0));
  return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}

#if SHADOW_MODE != 0
float Visibility() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_MODE == 1
  return texture(uShadowMap, p);
#else
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.25, p.z));
  return sum / 9.0;
#endif
}
#endif

void main() {
#if TEXTURED
  vec4 texel = texture(uTexture, vUv);
  vec3 base = ToLinear(vColor.rgb * texel.rgb);
  float alpha = vColor.a * texel.a;
#else
  vec3 base = vColor.rgb;
  float alpha = vColor.a;
#endif
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 l = -uLightDirection;

  // Wrapped diffuse: the terminator is soft and faces turned away are not black.
  float ndl = dot(n, l);
  float diffuse = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
#if SHADOW_MODE != 0
  float lit = mix(1.0, Visibility(), uShadowStrength);
#else
  float lit = 1.0;
#endif
  // Sky light from above, a dimmer bounce from the ground.
  vec3 ambient = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
  vec3 color = base * (ambient + uLightColor * diffuse * lit);

#if EXTRAS
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.22 * lit * step(0.0, ndl);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
  color += uLightColor * specular + (uAmbient + base) * rim;
#endif
  color += vEmission;
  fragColor = vec4(ToSrgb(Shoulder(color)), alpha);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iWorld;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iWorld * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uOutputSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uOutputSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// One triangle over the whole target, for full-frame passes (drawn with no vertex buffer).
inline constexpr const char* kFullFrameVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vUv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Smooths the stair steps of geometry edges in a single-sampled frame: where the corners
// around a pixel differ enough in brightness, it blends along the edge they show.
inline constexpr const char* kEdgeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // 1 / frame size
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Whole pixels, clamped to the frame, need no filtering.
vec3 Pixel(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uScene, 0) - 1;
  vec4 centre = texelFetch(uScene, p, 0);
  float nw = Luma(Pixel(p + ivec2(-1, 1), last));
  float ne = Luma(Pixel(p + ivec2(1, 1), last));
  float sw = Luma(Pixel(p + ivec2(-1, -1), last));
  float se = Luma(Pixel(p + ivec2(1, -1), last));
  float m = Luma(centre.rgb);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {
    fragColor = centre;
    return;
  }
  // Across the steepest change of brightness lies the edge; the blend runs along it.
  vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec4 inner = 0.5 * (texture(uScene, vUv - along / 6.0) + texture(uScene, vUv + along / 6.0));
  vec4 outer = 0.5 * inner + 0.25 * (texture(uScene, vUv - along * 0.5) + texture(uScene, vUv + along * 0.5));
  float o = Luma(outer.rgb);
  // A wide blend that leaves the local range has crossed another edge.
  fragColor = o < lo || o > hi ? inner : outer;
}
)";

// The lit program for one shadow mode (0, 1 or 2), with or without the lighting extras and
// a texture.
struct LitSources {
  std::string name, vertex, fragment;
};

inline LitSources LitProgram(int shadowMode, bool extras, bool textured) {
  const std::string defines = "#version 330 core\n#define SHADOW_MODE " + std::to_string(shadowMode) +
                              "\n#define EXTRAS " + (extras ? "1" : "0") + "\n#define TEXTURED " +
                              (textured ? "1" : "0") + "\n";
  return {"lit-shadow" + std::to_string(shadowMode) + (extras ? "-extras" : "") + (textured ? "-textured" : ""),
          defines + kLitVertex, defines + kLitFragment};
}

}  // namespace engine::glsl
