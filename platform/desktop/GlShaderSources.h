#pragma once
// GLSL bodies of the renderer's programs (the version line is added by
// GlShader). World-space lighting: one directional light, a sky/ground
// ambient, a soft wrap-around terminator, a faint highlight and a rim, tuned
// for bright toy-like blocks under an orthographic camera.
namespace platform::shaders {

// Meshes are drawn instanced: each instance brings its model matrix, normal
// matrix and material colours, so every draw of one mesh with one texture
// is a single call however the objects are tinted. The colours are the same
// for every vertex of an instance, so they are passed flat (not
// interpolated).
//
// The mesh program comes in variants, chosen per batch by defines put in
// front of these bodies: MESH_LIT (lighting; else the colour shows as it
// is), MESH_TEXTURED (else the texture would be plain white),
// MESH_PERSPECTIVE (else one view direction serves every pixel) and
// MESH_FLAT (a lit mesh whose normals all agree, under an orthographic
// camera: its lighting is the same at every pixel, so it is worked out per
// vertex). A software rasteriser runs both sides of a branch on a uniform,
// so an unlit or untextured draw would otherwise pay for the lighting and
// the filtered texture fetch on every pixel.
inline constexpr const char* kMeshLighting = R"(
uniform vec3 uToLight;     // unit vector towards the light
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
// The light on a surface of unit normal n seen from direction v: `diffuse`
// scales the surface colour, `highlight` is added, and `rim` brightens the
// silhouette toward white.
void Light(vec3 n, vec3 v, out vec3 diffuse, out vec3 highlight, out float rim) {
    float ndl = dot(n, uToLight);
    float wrapped = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
    wrapped *= wrapped * (3.0 - 2.0 * wrapped);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    // A soft highlight, about the 40th power, by multiplication (cheaper
    // than pow on software rasterisers).
    float s = max(dot(n, h), 0.0);
    s *= s; s *= s; s *= s;
    diffuse = ambient + uLightColor * wrapped * 0.6;
    highlight = uLightColor * (s * s * s * s * s * 0.22 * step(0.0, ndl));
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rim = edge * edge * edge;
}
vec3 Shade(vec3 base, vec3 diffuse, vec3 highlight, float rim) {
    return base * diffuse + highlight + rim * 0.18 * mix(vec3(1.0), base, 0.5);
}
vec3 UnitNormal(vec3 n) {
    float len = length(n);
    return len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iEmission;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform vec3 uToViewer;
#if defined(MESH_FLAT)
flat out vec3 vDiffuse;
flat out vec3 vHighlight;
flat out float vRim;
#elif defined(MESH_LIT)
out vec3 vNormal;
#ifdef MESH_PERSPECTIVE
out vec3 vWorld;
#endif
#endif
#ifdef MESH_TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
#if defined(MESH_FLAT)
    // Only front faces are drawn (back faces are culled), so the normal is never flipped.
    Light(UnitNormal(mat3(iNormal0, iNormal1, iNormal2) * aNormal), uToViewer, vDiffuse, vHighlight, vRim);
#elif defined(MESH_LIT)
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef MESH_PERSPECTIVE
    vWorld = world.xyz;
#endif
#endif
#ifdef MESH_TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
#if defined(MESH_FLAT)
flat in vec3 vDiffuse;
flat in vec3 vHighlight;
flat in float vRim;
#elif defined(MESH_LIT)
in vec3 vNormal;
#ifdef MESH_PERSPECTIVE
in vec3 vWorld;
#endif
#endif
#ifdef MESH_TEXTURED
in vec2 vUv;
#endif
flat in vec4 vColor;
flat in vec3 vEmission;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uToViewer;    // orthographic cameras: one direction for every pixel
out vec4 fragColor;
void main() {
#ifdef MESH_TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
#if defined(MESH_FLAT)
    color = Shade(base.rgb, vDiffuse, vHighlight, vRim);
#elif defined(MESH_LIT)
    vec3 n = UnitNormal(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef MESH_PERSPECTIVE
    vec3 v = normalize(uCameraPosition - vWorld);
#else
    vec3 v = uToViewer;
#endif
    vec3 diffuse, highlight;
    float rim;
    Light(n, v, diffuse, highlight, rim);
    color = Shade(base.rgb, diffuse, highlight, rim);
#endif
    fragColor = vec4(color + vEmission, base.a);
}
)";

// Ribbons: uv.x runs along the line, uv.y across it; vAcross keeps the raw
// across coordinate for the built-in glow profile. Ribbons and particles
// write premultiplied colour: a glow adds its light and covers only part of
// what lies behind, so it shows on a dark board and a bright one alike.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec4 vColor;
out vec2 vUv;
out float vAcross;
void main() {
    vColor = aColor;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vAcross = aUv.y;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vAcross;
uniform sampler2D uTexture;
uniform int uGlowProfile;  // no texture: a soft beam with a bright core
uniform float uOcclusion;  // 0 adds light only, 1 covers like paint
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    if (uGlowProfile == 1) {
        float d = abs(vAcross * 2.0 - 1.0);
        float glow = exp(-d * d * 4.5);
        float core = 1.0 - smoothstep(0.0, 0.28, d);
        color.rgb = mix(color.rgb, vec3(1.0), core * 0.35);
        color.a *= glow;
    }
    fragColor = vec4(color.rgb * color.a, color.a * uOcclusion);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    float radius = aCentreSize.w * 0.5;
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * radius;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uOcclusion;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 > 1.0) discard;
    float glow = exp(-r2 * 3.5) * (1.0 - r2);
    float core = 1.0 - smoothstep(0.0, 0.12, r2);
    float a = vColor.a * glow;
    fragColor = vec4(mix(vColor.rgb, vec3(1.0), core * 0.45) * a, a * uOcclusion);
}
)";

// Full-screen backdrop: the clear colour, a shade lighter at the top and
// darker at the bottom, with a soft vignette. Shaded per vertex of a coarse
// uColumns x uColumns grid (no vertex buffer): the picture is smooth
// anyway, and a software rasteriser pays for every per-pixel instruction.
// It lies on the far plane and is drawn after the opaque meshes with the
// depth test on, so it only fills pixels that nothing else covers.
inline constexpr const char* kBackdropVertex = R"(
uniform vec3 uColor;
uniform float uAspect;
uniform int uColumns;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    vec2 offsets[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                              vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
    vec2 uv = (vec2(float(cell - (cell / uColumns) * uColumns), float(cell / uColumns)) + offsets[corner])
              / float(uColumns);
    vec3 top = uColor * 1.10 + vec3(0.025);
    vec3 bottom = uColor * 0.86;
    vec3 color = mix(bottom, top, smoothstep(0.0, 1.0, uv.y));
    vec2 d = (uv - 0.5) * vec2(uAspect, 1.0);
    color *= 1.0 - 0.22 * smoothstep(0.2, 1.0, length(d));
    vColor = color;
    gl_Position = vec4(uv * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackdropFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

}  // namespace platform::shaders
