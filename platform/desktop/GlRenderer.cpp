/*
 * Turns one RenderFrame into OpenGL calls and can read the finished picture back as a PNG. Draw
 * runs the passes: PrepareMeshes sorts the mesh draws into batches and uploads their instance
 * data, the opaque batches are drawn, then the backdrop, the blended batches, ribbons and
 * particles. Initialize has to succeed first, because Draw returns at once without it, and the GL
 * context has to be current for these calls and for the destructor. Programs other than the first
 * lit one are built on first use, and a refused one is remembered so that its part of the scene is
 * left out. Batches, spans and sort items point into the frame being drawn, so they mean nothing
 * once Draw has returned.
 */
#include "platform/desktop/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <iterator>
#include <string>
#include <tuple>

#include "platform/Log.h"
#include "platform/desktop/GlShaderSources.h"

namespace platform {
namespace {

// Scene lighting, shared by every lit mesh.
constexpr Color kLightColor{1.0f, 0.96f, 0.90f};
constexpr Color kSkyAmbient{0.50f, 0.53f, 0.60f};
constexpr Color kGroundAmbient{0.30f, 0.28f, 0.27f};

// How much a glow covers what is behind it (0: pure light, 1: paint).
constexpr float kLineGlowOcclusion = 0.8f;
constexpr float kParticleGlowOcclusion = 0.5f;

constexpr int kBackdropCells = 16;           // per side of the backdrop grid
// 16 + 9 + 4 + 3 = 32 floats, or 128 bytes. AppendInstance writes this order and the sizes table
// in DrawBatch reads it, so the three change together.
constexpr int kMeshFloatsPerInstance = 32;   // model, normal matrix, colour, emission
// The nine instance attributes take locations 3 to 11, which leaves 0 to 2 to the mesh's own
// vertex data.
constexpr GLuint kFirstInstanceAttribute = 3;
// 3 + 4 + 2 floats. The attribute offsets in Initialize and the insert in DrawLines follow this
// layout.
constexpr int kLineFloatsPerVertex = 9;      // position, colour, uv
constexpr int kParticleFloatsPerInstance = 8;  // centre, size, colour

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Transforms normals: the cofactor matrix of the model's 3x3 part, which is
// the inverse transpose up to scale but stays usable when a scale is zero
// (a flattened object still gets normals along the flat axis).
void NormalMatrix(const Matrix4x4& model, float out[9])
{
    // With a scale of (2, 3, 0) the third column is zero, so the first two cross products vanish,
    // but the last is (0, 0, 6) and still carries a normal along z.
    const Vector3 c0 = model.GetColumn3(0), c1 = model.GetColumn3(1), c2 = model.GetColumn3(2);
    const float det = Dot(c0, Cross(c1, c2));
    // The cofactor matrix is the inverse transpose times the determinant, so a mirroring model
    // would turn its normals inside out. For a scale of (-1, 1, 1) the determinant is -1, and the
    // sign brings the result back to (-1, 1, 1) on the diagonal.
    const float sign = det < 0 ? -1.0f : 1.0f;
    const Vector3 cols[3] = {Cross(c1, c2) * sign, Cross(c2, c0) * sign, Cross(c0, c1) * sign};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = cols[c].x;
        out[c * 3 + 1] = cols[c].y;
        out[c * 3 + 2] = cols[c].z;
    }
}

// A fading opaque material (alpha below 1) blends like a transparent one.
BlendMode BlendOf(const Material& material)
{
    // Only Opaque is rewritten; an additive material stays additive whatever its alpha.
    if (material.blend == BlendMode::Opaque && material.mainColor.a < 1.0f) return BlendMode::Transparent;
    return material.blend;
}

// Triple product of the three columns: negative when the model mirrors (a scale of (-1, 1, 1)
// gives -1), zero when it flattens. A NaN compares false with zero, so such a model counts as not
// mirrored.
float Determinant3(const Matrix4x4& m)
{
    return Dot(m.GetColumn3(0), Cross(m.GetColumn3(1), m.GetColumn3(2)));
}

void SetUvTransform(GLint location, Vector2 scale, Vector2 offset)
{
    glUniform4f(location, scale.x, scale.y, offset.x, offset.y);
}

void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVector3(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

// Ribbons and particles blend premultiplied (colour times alpha, added over
// what is behind it scaled by one minus alpha): with no alpha and no
// negative colour they leave every pixel as it was.
bool GlowAddsNothing(Color c) { return c.a <= 0 && c.r >= 0 && c.g >= 0 && c.b >= 0; }

// Any unit vector at right angles to `dir`.
Vector3 AnyPerpendicular(Vector3 dir)
{
    // For a direction along Up() this product is zero, and Right() then serves instead, being at
    // right angles to it.
    Vector3 side = Cross(dir, Vector3::Up());
    if (side.SqrMagnitude() < 1e-8f) side = Cross(dir, Vector3::Right());
    return side.Normalized();
}

}  // namespace

// What the passes need from the frame's matrices, worked out once per Draw. The position and axes
// are columns of the inverted view matrix, normalized so that a scale in the view does not widen
// particles.
struct GlRenderer::Camera {
    Matrix4x4 viewProjection;
    Matrix4x4 view;
    Vector3 position, toViewer, right, up;
    bool orthographic = false;

    Camera(const RenderFrame& frame)
    {
        view = frame.view;
        viewProjection = frame.projection * frame.view;
        const Matrix4x4 cameraToWorld = frame.view.Inverse();
        position = cameraToWorld.GetColumn3(3);
        right = cameraToWorld.GetColumn3(0).Normalized();
        up = cameraToWorld.GetColumn3(1).Normalized();
        // Eye space looks down -z, so its +z points from the scene to the viewer.
        toViewer = cameraToWorld.GetColumn3(2).Normalized();
        // The bottom row of the projection makes clip-space w. With 0 and 1 here w does not depend
        // on depth, so there is no perspective; a usual perspective matrix has -1 and 0.
        orthographic = frame.projection(3, 2) == 0.0f && frame.projection(3, 3) == 1.0f;
    }
    // Under an orthographic camera the direction is the same everywhere. In perspective it depends
    // on the point, and a point at the camera itself, which has no direction, falls back to the
    // view axis.
    Vector3 ToViewer(Vector3 at) const
    {
        if (orthographic) return toViewer;
        Vector3 d = (position - at).Normalized();
        return d.SqrMagnitude() > 0 ? d : toViewer;
    }
    // Depth of the model's origin, not of its nearest vertex, so a large mesh sorts by where its
    // origin lies. Something 2 units ahead gives -2 and something 5 units ahead gives -5.
    float EyeDepth(const Matrix4x4& model) const { return view.MultiplyPoint3x4(model.GetColumn3(3)).z; }
};

// Draws that can share one instanced call: same mesh, texture, uv
// placement, lighting and winding.
struct GlRenderer::MeshBatch {
    // Both pointers are borrowed from the frame. PrepareMeshes fills the list anew for the next
    // one.
    const Mesh* mesh;
    const Texture* texture;
    Vector2 uvScale, uvOffset;
    bool unlit, mirrored;
    BlendMode blend;
    // Counted in instances, not in floats or bytes; DrawBatch multiplies by the stride.
    size_t firstInstance = 0, instanceCount = 0;
    float nearestDepth = 0;

    static MeshBatch For(const MeshDraw& draw)
    {
        // A draw without a material is treated as one with a default Material, here and in
        // AppendInstance, so the two have to agree.
        static const Material kDefaultMaterial;
        const Material& m = draw.material ? *draw.material : kDefaultMaterial;
        // Non-finite values would break the sort order the batching relies on.
        const Vector2 scale{FiniteOr(m.mainTextureScale.x, 1), FiniteOr(m.mainTextureScale.y, 1)};
        const Vector2 offset{FiniteOr(m.mainTextureOffset.x, 0), FiniteOr(m.mainTextureOffset.y, 0)};
        return {draw.mesh, m.mainTexture.get(), scale, offset, m.unlit, Determinant3(draw.model) < 0, BlendOf(m)};
    }
    // Equality of this tuple decides what may share a call, and its order brings like draws
    // together. Colour and emission are absent because they travel per instance; any new state
    // that differs between calls has to be added here.
    auto Key() const
    {
        return std::make_tuple(mesh, texture, uvScale.x, uvScale.y, uvOffset.x, uvOffset.y, unlit, mirrored, blend);
    }
};

// Defined before the constructor: it destroys the scratch vectors of these.
struct GlRenderer::MeshItem {
    MeshBatch batch;
    // Eye-space z, where larger is nearer.
    float depth;
    const MeshDraw* draw;
};

GlRenderer::GlRenderer(Log* log) : m_log(log), m_cache(std::make_unique<GlResourceCache>(log)) {}

// Handles that are still 0, for example after a failed Initialize, are skipped.
GlRenderer::~GlRenderer()
{
    m_cache.reset();
    ReleaseMultisampleTarget();
    const GLuint vaos[] = {m_emptyVao, m_lineVao, m_particleVao};
    const GLuint buffers[] = {m_meshInstances, m_lineVertices, m_lineIndices, m_particleCorners, m_particleInstances};
    for (GLuint vao : vaos)
        if (vao) glDeleteVertexArrays(1, &vao);
    for (GLuint buffer : buffers)
        if (buffer) glDeleteBuffers(1, &buffer);
}

// Builds the lit program first and makes the vertex arrays and buffers only if that worked.
// m_ready is set last, so after a failure Draw does nothing. Meant to run once, since the handles
// are simply overwritten.
bool GlRenderer::Initialize(std::string* error)
{
    // Programs are built when a frame first draws with them (most frames
    // use a few of the variants), except the lit one, which shows at once
    // whether the driver takes these shaders at all and which nearly every
    // scene's first frame draws with anyway.
    if (!BuildMeshVariant(MeshVariantOf(true, false, false, false), error)) return false;

    // The core profile refuses to draw without a bound vertex array, even when a shader takes no
    // attributes, as the backdrop's does.
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_meshInstances);

    // Ribbons: rebuilt every frame into one vertex and one index buffer.
    glGenVertexArrays(1, &m_lineVao);
    glGenBuffers(1, &m_lineVertices);
    glGenBuffers(1, &m_lineIndices);
    // The array has to be bound before the index buffer and the attribute pointers, because it
    // records both. Each pointer also remembers the GL_ARRAY_BUFFER bound at that moment.
    glBindVertexArray(m_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_lineVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndices);
    // 36 bytes: position at 0, colour at 12, uv at 28.
    const GLsizei lineStride = kLineFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(7 * sizeof(float)));

    // Particles: one corner strip, drawn once per particle instance.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleCorners);
    glGenBuffers(1, &m_particleInstances);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<void*>(0));
    glBindBuffer(GL_ARRAY_BUFFER, m_particleInstances);
    // 32 bytes: centre and size share attribute 1 as four floats, and the colour follows at byte
    // 16.
    const GLsizei instanceStride = kParticleFloatsPerInstance * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, instanceStride, reinterpret_cast<void*>(0));
    // A divisor of 1 moves on once per particle, while attribute 0 keeps the default and moves on
    // once per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, instanceStride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    // Unbound so that a later index buffer binding cannot change the particle array by accident.
    glBindVertexArray(0);

    m_ready = true;
    return true;
}

// Turns the variant's bits into #define lines put before the shared sources, so one pair of
// sources serves them all. Lit and textured, for instance, starts with MESH_LIT and MESH_TEXTURED.
// The lighting code comes after the defines because it may depend on them, and before both stages.
bool GlRenderer::BuildMeshVariant(int variant, std::string* error)
{
    std::string defines;
    if (variant & kMeshLit) defines += "#define MESH_LIT\n";
    if (variant & kMeshTextured) defines += "#define MESH_TEXTURED\n";
    if (variant & kMeshPerspective) defines += "#define MESH_PERSPECTIVE\n";
    if (variant & kMeshFlat) defines += "#define MESH_FLAT\n";
    defines += shaders::kMeshLighting;
    const std::string vertex = defines + shaders::kMeshVertex, fragment = defines + shaders::kMeshFragment;
    GlShader& m = m_meshShaders[variant];
    if (!m.Build("mesh", vertex.c_str(), fragment.c_str(), error)) return false;
    // Filled by position, so this order has to match the order of the fields in MeshUniforms.
    m_meshUniforms[variant] = {m.Uniform("uViewProjection"), m.Uniform("uUvTransform"),
                               m.Uniform("uTexture"),        m.Uniform("uToLight"),
                               m.Uniform("uLightColor"),     m.Uniform("uSky"),
                               m.Uniform("uGround"),         m.Uniform("uCameraPosition"),
                               m.Uniform("uToViewer")};
    return true;
}

// Builds a program the first time it is asked for and afterwards repeats the first answer. It does
// not make the program current; callers do that with Use().
bool GlRenderer::Ready(Program program)
{
    const int index = static_cast<int>(program);
    if (m_programBuilt[index]) return m_programUsable[index];
    // Marked before the attempt, so a refused program is reported once rather than compiled and
    // logged again every frame.
    m_programBuilt[index] = true;
    std::string why;
    bool built = false;
    switch (program) {
        case Program::Line:
            built = m_lineShader.Build("line", shaders::kLineVertex, shaders::kLineFragment, &why);
            if (built)
                m_lineUniforms = {m_lineShader.Uniform("uViewProjection"), m_lineShader.Uniform("uUvTransform"),
                                  m_lineShader.Uniform("uTexture"), m_lineShader.Uniform("uGlowProfile"),
                                  m_lineShader.Uniform("uOcclusion")};
            break;
        case Program::Particle:
            built = m_particleShader.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, &why);
            if (built)
                m_particleUniforms = {m_particleShader.Uniform("uViewProjection"),
                                      m_particleShader.Uniform("uCameraRight"), m_particleShader.Uniform("uCameraUp"),
                                      m_particleShader.Uniform("uOcclusion")};
            break;
        case Program::Backdrop:
            built = m_backdropShader.Build("backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment, &why);
            if (built) {
                m_backdropColor = m_backdropShader.Uniform("uColor");
                m_backdropAspect = m_backdropShader.Uniform("uAspect");
                m_backdropColumns = m_backdropShader.Uniform("uColumns");
            }
            break;
        case Program::Count:  // the number of programs, never asked for
            break;
    }
    if (!built && m_log) m_log->Error("The renderer leaves out what needs a program the driver refused: " + why);
    m_programUsable[index] = built;
    return built;
}

// Tells three states apart: built, refused, and not tried yet, which is built now. Not to be
// confused with the m_meshVariantReady array, which marks the variants whose per-frame uniforms
// are set.
bool GlRenderer::MeshVariantReady(int variant)
{
    if (m_meshShaders[variant].valid()) return true;
    if (m_meshVariantRefused[variant]) return false;
    std::string why;
    if (BuildMeshVariant(variant, &why)) return true;
    m_meshVariantRefused[variant] = true;
    if (m_log) m_log->Error("The renderer leaves out meshes that need a program the driver refused: " + why);
    return false;
}

// Sets blending and depth writes together. Passes finish with Opaque, which turns depth writes
// back on.
void GlRenderer::SetBlend(BlendMode mode)
{
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    // Blended meshes are still tested against the depth buffer but do not write to it, so one
    // see-through surface cannot cut out another.
    glDepthMask(GL_FALSE);
    // Additive adds colour times alpha and keeps what is behind. The other case blends alpha with
    // a factor of its own: half alpha over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the
    // colour factors would leave 0.75.
    if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::Draw(const RenderFrame& frame, int framebufferWidth, int framebufferHeight)
{
    m_stats = {};
    // A window without pixels, such as a minimized one, stops here, which also keeps the aspect
    // ratio from dividing by zero.
    if (!m_ready || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    // A refused target sets m_samples to 0, and this frame and the later ones are then drawn
    // straight to the screen.
    const bool multisampled = m_samples > 0 && MultisampleTargetReady(framebufferWidth, framebufferHeight);
    if (multisampled) glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    // glClear obeys the scissor box and the depth mask, so values left over from other drawing
    // would leave part of the buffers uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the backdrop lies at depth 1, equal to the cleared value,
    // and would otherwise fail the test everywhere.
    glDepthFunc(GL_LEQUAL);
    const float aspect = float(framebufferWidth) / float(framebufferHeight);
    // The camera and light may have changed since the last frame, so the per-frame uniforms have
    // to be set again. The current program is forgotten too, because other drawing may have
    // replaced it in between.
    std::fill(std::begin(m_meshVariantReady), std::end(m_meshVariantReady), false);
    m_currentMeshVariant = -1;

    // With no camera nothing in the scene can be seen, as in the editor the
    // game was designed in: only the backdrop shows.
    if (frame.hasCamera) {
        const Camera camera(frame);
        // Has to come before both DrawMeshBatches calls and the backdrop test, as it fills the
        // batches, m_opaqueBatchCount and m_backdropHidden.
        PrepareMeshes(frame, camera, framebufferWidth, framebufferHeight);
        DrawMeshBatches(frame, camera, 0, m_opaqueBatchCount);
        // Behind every opaque pixel, so only the uncovered ones are shaded
        // (and not at all when a background card fills the screen).
        if (!m_backdropHidden) DrawBackdrop(frame, aspect);
        // After the backdrop, because blended meshes leave no depth behind and a backdrop drawn
        // later would paint over them.
        DrawMeshBatches(frame, camera, m_opaqueBatchCount, m_batches.size());
        DrawLines(frame, camera);
        DrawParticles(frame, camera);
    } else {
        DrawBackdrop(frame, aspect);
    }

    // Puts the GL state the passes changed back to plain values for whatever draws next.
    SetBlend(BlendMode::Opaque);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    if (multisampled) {
        // Resolved onto the screen, where the GUI then draws (it smooths its own edges).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination are the same size because a multisample resolve cannot scale.
        // Only colour is copied; the scene's depth stays in its own renderbuffer.
        glBlitFramebuffer(0, 0, framebufferWidth, framebufferHeight, 0, 0, framebufferWidth, framebufferHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    m_stats.uploads = m_cache->uploadsThisFrame();
    m_cache->EndFrame();
}

// Keeps one target of the framebuffer's size and remakes it when the size changes. It leaves
// framebuffer 0 bound after making one, so Draw binds the target itself.
bool GlRenderer::MultisampleTargetReady(int width, int height)
{
    if (m_msaaFramebuffer && m_msaaWidth == width && m_msaaHeight == height) return true;
    ReleaseMultisampleTarget();
    glGenFramebuffers(1, &m_msaaFramebuffer);
    glGenRenderbuffers(1, &m_msaaColor);
    glGenRenderbuffers(1, &m_msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, width, height);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (complete) {
        m_msaaWidth = width;
        m_msaaHeight = height;
        return true;
    }
    ReleaseMultisampleTarget();
    if (m_log)
        m_log->Info("Edges are drawn without smoothing: the graphics driver refused a " + std::to_string(m_samples) +
                       "x multisampled target.");
    // Stops Draw from asking again, so the refusal is logged once and not at each frame.
    m_samples = 0;
    return false;
}

void GlRenderer::ReleaseMultisampleTarget()
{
    if (m_msaaFramebuffer) glDeleteFramebuffers(1, &m_msaaFramebuffer);
    if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
    if (m_msaaDepth) glDeleteRenderbuffers(1, &m_msaaDepth);
    // Zeroed so that a second call deletes nothing and the size check in MultisampleTargetReady
    // does not match a deleted target.
    m_msaaFramebuffer = m_msaaColor = m_msaaDepth = 0;
    m_msaaWidth = m_msaaHeight = 0;
}

void GlRenderer::DrawBackdrop(const RenderFrame& frame, float aspect)
{
    // On the far plane (depth 1, the cleared value), tested but not written.
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Another program becomes current here. Without this, UseMeshVariant could take its mesh
    // program for the current one and draw the blended meshes with the backdrop's.
    m_currentMeshVariant = -1;
    if (!Ready(Program::Backdrop)) return;
    m_backdropShader.Use();
    SetColor3(m_backdropColor, frame.clearColor);
    glUniform1f(m_backdropAspect, aspect);
    glUniform1i(m_backdropColumns, kBackdropCells);
    glBindVertexArray(m_emptyVao);
    // Two triangles per cell: 16 * 16 * 6 = 1536 vertices. No buffer feeds them, so the vertex
    // shader has to place them from the vertex number and uColumns, which must agree with this
    // count.
    glDrawArrays(GL_TRIANGLES, 0, kBackdropCells * kBackdropCells * 6);
    glDepthMask(GL_TRUE);
}

void GlRenderer::PrepareMeshes(const RenderFrame& frame, const Camera& camera, int framebufferWidth,
                               int framebufferHeight)
{
    m_opaque.clear();
    m_blended.clear();
    for (const MeshDraw& draw : frame.meshes) {
        if (!draw.mesh || (draw.material && DrawsNothing(*draw.material))) continue;
        // A non-finite depth becomes 0, since a NaN would give the sorts below an inconsistent
        // order.
        MeshItem item{MeshBatch::For(draw), FiniteOr(camera.EyeDepth(draw.model), 0), &draw};
        (item.batch.blend == BlendMode::Opaque ? m_opaque : m_blended).push_back(item);
    }
    // Opaque order does not matter to the picture (the depth buffer sorts
    // them), so like draws are gathered into one call, nearest first so
    // that hidden pixels are rejected before they are shaded. Blended ones
    // go farthest first, so nearer see-through surfaces blend over farther
    // ones; ties keep scene order, and only neighbours share a call.
    // (Eye space looks down -z: a larger z is nearer.)
    std::stable_sort(m_opaque.begin(), m_opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        // The key comes first and depth only orders draws with equal keys. Mesh A at -5 and -2 and
        // mesh B at -3 become A(-2), A(-5), B(-3): two batches instead of three.
        const auto ka = a.batch.Key(), kb = b.batch.Key();
        return ka != kb ? ka < kb : a.depth > b.depth;
    });
    std::stable_sort(m_blended.begin(), m_blended.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });

    m_batches.clear();
    m_instanceData.clear();
    // Starts a new batch wherever the key changes from one item to the next. A blended list that
    // runs A, B, A therefore gives three batches, since joining the two A's would break the depth
    // order.
    auto gather = [&](const std::vector<MeshItem>& items) {
        bool first = true;  // each list starts batches of its own
        for (const MeshItem& item : items) {
            // Testing first before the key also keeps back() from being called on an empty list.
            if (first || m_batches.back().Key() != item.batch.Key()) {
                first = false;
                m_batches.push_back(item.batch);
                // After three instances the data holds 96 floats, so the next batch starts at
                // instance 3.
                m_batches.back().firstInstance = m_instanceData.size() / kMeshFloatsPerInstance;
                m_batches.back().nearestDepth = item.depth;
            }
            MeshBatch& batch = m_batches.back();
            ++batch.instanceCount;
            batch.nearestDepth = std::max(batch.nearestDepth, item.depth);
            AppendInstance(*item.draw);
        }
    };
    gather(m_opaque);
    // Splits m_batches: the opaque ones lie below this index and the blended ones from it onwards.
    m_opaqueBatchCount = m_batches.size();
    m_backdropHidden = false;
    // A card that fits the screen exactly still covers every pixel centre
    // (half a pixel in from the edge); a tenth of a pixel is left for
    // rounding and sample positions.
    const Vector2 margin{-0.2f / float(framebufferWidth), -0.2f / float(framebufferHeight)};
    for (const MeshItem& item : m_opaque) {
        // Two triangles at most, which keeps the test cheap and is enough for a card.
        if (item.draw->mesh->indices.size() > 6) continue;
        // The mesh must also be available from the cache: DrawBatch skips one that is not, and
        // leaving out the backdrop would then show bare clear colour.
        if (CoversWholeScreen(*item.draw->mesh, camera.viewProjection * item.draw->model, item.batch.mirrored, margin) &&
            m_cache->Mesh(*item.draw->mesh)) {
            m_backdropHidden = true;
            break;
        }
    }
    gather(m_blended);
    // Only the opaque part is reordered; the blended part has to stay farthest first. The instance
    // data need not move, because each batch carries its own firstInstance.
    std::stable_sort(m_batches.begin(), m_batches.begin() + long(m_opaqueBatchCount),
                     [](const MeshBatch& a, const MeshBatch& b) { return a.nearestDepth > b.nearestDepth; });
    if (m_batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, m_meshInstances);
    // Replacing the whole store lets the driver hand out fresh memory instead of waiting for draws
    // that still read the last frame's data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceData.size() * sizeof(float)), m_instanceData.data(),
                 GL_STREAM_DRAW);
}

// Draws the batches from first up to but not including last; an empty range leaves the GL state
// alone.
void GlRenderer::DrawMeshBatches(const RenderFrame& frame, const Camera& camera, size_t first, size_t last)
{
    if (first >= last) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (size_t i = first; i < last; ++i) {
        const MeshBatch& batch = m_batches[i];
        // The flat variant is chosen when a lit mesh has one normal throughout and the camera is
        // orthographic, so neither the normal nor the direction to the viewer varies across it.
        const int variant = MeshVariantOf(!batch.unlit, batch.texture != nullptr, !camera.orthographic,
                                          !batch.unlit && camera.orthographic && IsFlat(*batch.mesh));
        if (MeshVariantReady(variant)) DrawBatch(batch, UseMeshVariant(variant, frame, camera));
    }
    // Ribbons and particles are drawn next without culling, so their winding does not matter.
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
}

// Skips work at two levels: nothing at all when the variant is already current, and only the
// switch when its uniforms were set earlier in this frame. Uniform values belong to the program,
// so they survive switching away and back. The uv transform differs per batch and is left to
// DrawBatch.
const GlRenderer::MeshUniforms& GlRenderer::UseMeshVariant(int variant, const RenderFrame& frame,
                                                           const Camera& camera)
{
    const MeshUniforms& u = m_meshUniforms[variant];
    if (variant == m_currentMeshVariant) return u;
    m_meshShaders[variant].Use();
    m_currentMeshVariant = variant;
    if (m_meshVariantReady[variant]) return u;
    m_meshVariantReady[variant] = true;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    glUniform1i(u.texture, 0);
    // The frame gives the direction the light travels, and the shader wants the one towards it.
    // Without a usable direction the light comes from straight above.
    const Vector3 toLight = (-frame.lightDirection).Normalized();
    SetVector3(u.toLight, toLight.SqrMagnitude() > 0 ? toLight : Vector3::Up());
    SetColor3(u.lightColor, kLightColor);
    SetColor3(u.sky, kSkyAmbient);
    SetColor3(u.ground, kGroundAmbient);
    SetVector3(u.cameraPosition, camera.position);
    SetVector3(u.toViewer, camera.toViewer);
    return u;
}

// True when the mesh has one and the same normal at every vertex. The answer is kept by mesh id
// and worked out again when the version changes; a forgotten entry costs just another scan.
bool GlRenderer::IsFlat(const Mesh& mesh)
{
    auto found = m_flatness.find(mesh.id);
    if (found != m_flatness.end() && found->second.version == mesh.version) return found->second.flat;
    // Meshes come and go (the GPU cache frees theirs); forget them all now and then.
    if (m_flatness.size() >= 4096) m_flatness.clear();
    const auto& n = mesh.normals;
    // Normals are compared exactly. The finite test is needed for infinities, which compare equal
    // to themselves, whereas a NaN would fail the comparison anyway.
    const bool flat = !n.empty() && n.size() == mesh.positions.size() && Finite(n[0]) &&
                      std::all_of(n.begin(), n.end(), [&](Vector3 v) { return v.x == n[0].x && v.y == n[0].y && v.z == n[0].z; });
    m_flatness[mesh.id] = {mesh.version, flat};
    return flat;
}

// Adds 16 + 9 + 7 = 32 floats, exactly kMeshFloatsPerInstance. PrepareMeshes calls it in batch
// order, which is what makes the instances of a batch contiguous.
void GlRenderer::AppendInstance(const MeshDraw& draw)
{
    static const Material kDefaultMaterial;
    const Material& m = draw.material ? *draw.material : kDefaultMaterial;
    m_instanceData.insert(m_instanceData.end(), draw.model.m, draw.model.m + 16);
    float normalMatrix[9];
    NormalMatrix(draw.model, normalMatrix);
    m_instanceData.insert(m_instanceData.end(), normalMatrix, normalMatrix + 9);
    const Color c = m.mainColor, e = m.emission;
    m_instanceData.insert(m_instanceData.end(), {c.r, c.g, c.b, c.a, e.r, e.g, e.b});
}

void GlRenderer::DrawBatch(const MeshBatch& batch, const MeshUniforms& u)
{
    const GpuMesh* gpu = m_cache->Mesh(*batch.mesh);
    // A mesh the cache cannot supply is left out and not counted in the statistics.
    if (!gpu) return;
    SetBlend(batch.blend);
    // Untextured variants sample nothing; their texture stays as it was.
    if (batch.texture) glBindTexture(GL_TEXTURE_2D, m_cache->Texture(batch.texture));
    SetUvTransform(u.uvTransform, batch.uvScale, batch.uvOffset);
    // Meshes face the viewer when they run clockwise; a mirroring transform
    // turns that round.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);

    glBindVertexArray(gpu->vao);
    // The attribute pointers below record the buffer bound here, so this has to come first.
    glBindBuffer(GL_ARRAY_BUFFER, m_meshInstances);
    // Instance attributes: model matrix columns (4), normal matrix columns
    // (3), colour, emission.
    const int sizes[] = {4, 4, 4, 4, 3, 3, 3, 4, 3};
    const GLsizei stride = kMeshFloatsPerInstance * sizeof(float);
    // OpenGL 3.3 and WebGL 2 have no first-instance argument for this draw, so the pointers are
    // moved to the batch's data instead. A batch starting at instance 3 begins at byte 384.
    size_t offset = batch.firstInstance * stride;
    for (int i = 0; i < 9; ++i) {
        const GLuint location = kFirstInstanceAttribute + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(location, 1);
        // Within an instance the normal matrix starts at byte 64, the colour at 100 and the
        // emission at 116, ending at the stride of 128.
        offset += sizes[i] * sizeof(float);
    }
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.instanceCount));
    m_stats.meshes += int(batch.instanceCount);
    m_stats.triangles += long(batch.instanceCount) * (gpu->indexCount / 3);
    ++m_stats.meshBatches;
}

// Builds a camera-facing strip of quads for each visible ribbon, uploads them together, then draws
// ribbon by ribbon in the frame's order, since texture and blending may differ between them.
void GlRenderer::DrawLines(const RenderFrame& frame, const Camera& camera)
{
    std::vector<LineSpan>& spans = m_lineSpans;
    std::vector<Vector3>& points = m_linePoints;
    std::vector<float>& along = m_lineAlong;
    spans.clear();
    m_lineVertexData.clear();
    m_lineIndexData.clear();

    for (const LineDraw& line : frame.lines) {
        // A non-finite width becomes 0 and is skipped by the next line together with zero and
        // negative widths.
        const float halfWidth = std::isfinite(line.width) ? line.width * 0.5f : 0.0f;
        if (!(halfWidth > 0)) continue;
        if (GlowAddsNothing(line.startColor) && GlowAddsNothing(line.endColor)) continue;
        points.clear();
        // Drops points within a millionth of a unit of the last one kept, because a segment
        // without length has no direction to build a side from.
        for (Vector3 p : line.points)
            if (Finite(p) && (points.empty() || (p - points.back()).SqrMagnitude() > 1e-12f)) points.push_back(p);
        if (points.size() < 2) continue;
        along.assign(points.size(), 0.0f);
        for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Distance(points[i], points[i - 1]);
        const float total = along.back();

        // The ribbons share one vertex buffer, so indices count from here. After a ribbon of two
        // points, which makes four vertices, the next starts at 4.
        const uint32_t first = uint32_t(m_lineVertexData.size() / kLineFloatsPerVertex);
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3 p = points[i];
            const Vector3 view = camera.ToViewer(p);
            auto sideOf = [&](Vector3 dir) {
                // At right angles to both the segment and the line of sight, so the ribbon shows
                // its full width. A segment pointing at the viewer gives almost zero, and any
                // perpendicular will do.
                Vector3 side = Cross(dir, view);
                return side.SqrMagnitude() > 1e-8f ? side.Normalized() : AnyPerpendicular(dir);
            };
            // Mitred joint: the offset bisects the two segments' sides and is
            // lengthened so both keep their width (capped at sharp turns).
            const bool hasPrev = i > 0, hasNext = i + 1 < points.size();
            const Vector3 sidePrev = hasPrev ? sideOf((p - points[i - 1]).Normalized()) : Vector3{};
            const Vector3 sideNext = hasNext ? sideOf((points[i + 1] - p).Normalized()) : Vector3{};
            Vector3 offset = hasPrev && hasNext ? (sidePrev + sideNext).Normalized() : (hasPrev ? sidePrev : sideNext);
            // When the ribbon doubles straight back the two sides cancel out, and the incoming
            // segment's side is used.
            if (offset.SqrMagnitude() == 0) offset = sidePrev;
            // At a right-angled turn the dot product is about 0.707 and the offset grows by about
            // 1.41. The floor of 0.5 caps it at twice the half width, so sharper turns do not
            // shoot out in long spikes.
            const float stretch = 1.0f / std::max(Dot(offset, hasNext ? sideNext : sidePrev), 0.5f);
            offset = offset * (halfWidth * stretch);

            // Fraction of the length, not of the point count: points at 0, 1 and 4 get 0, 0.25 and
            // 1. It drives both the colour and the u coordinate.
            const float t = total > 0 ? along[i] / total : 0.0f;
            const Color c = Color::Lerp(line.startColor, line.endColor, t);
            for (int edge = 0; edge < 2; ++edge) {
                const Vector3 q = edge == 0 ? p - offset : p + offset;
                m_lineVertexData.insert(m_lineVertexData.end(), {q.x, q.y, q.z, c.r, c.g, c.b, c.a, t, float(edge)});
            }
        }
        const size_t firstIndex = m_lineIndexData.size();
        // Each point has two vertices, so segment s joins 2s and 2s + 1 to the next pair. The
        // first quad is (0, 1, 2) and (1, 3, 2), and n points give n - 1 quads.
        for (uint32_t s = 0; s + 1 < points.size(); ++s) {
            const uint32_t a = first + 2 * s;
            m_lineIndexData.insert(m_lineIndexData.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        spans.push_back({&line, firstIndex, m_lineIndexData.size() - firstIndex});
    }
    if (spans.empty()) return;

    glBindVertexArray(m_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_lineVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_lineVertexData.size() * sizeof(float)), m_lineVertexData.data(),
                 GL_STREAM_DRAW);
    // The vertex array has to be bound by now, as this binding is stored in whichever one is
    // current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_lineIndexData.size() * sizeof(uint32_t)),
                 m_lineIndexData.data(), GL_STREAM_DRAW);
    if (!Ready(Program::Line)) return;
    m_lineShader.Use();
    glUniformMatrix4fv(m_lineUniforms.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    glUniform1i(m_lineUniforms.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const LineSpan& span : spans) {
        const LineDraw& line = *span.line;
        // Premultiplied: additive ribbons glow, the others blend as usual.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(m_lineUniforms.occlusion, line.blend == BlendMode::Additive ? kLineGlowOcclusion : 1.0f);
        glBindTexture(GL_TEXTURE_2D, m_cache->Texture(line.texture));
        // A ribbon without a texture has the shader use its own glow profile instead.
        glUniform1i(m_lineUniforms.glowProfile, line.texture ? 0 : 1);
        SetUvTransform(m_lineUniforms.uvTransform, line.textureScale, line.textureOffset);
        glDrawElements(GL_TRIANGLES, GLsizei(span.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(span.firstIndex * sizeof(uint32_t)));
        ++m_stats.lines;
    }
    SetBlend(BlendMode::Opaque);
}

// Gathers the visible particles into one buffer and draws them with a single instanced call, in
// the frame's order and without sorting.
void GlRenderer::DrawParticles(const RenderFrame& frame, const Camera& camera)
{
    m_particleData.clear();
    for (const ParticleDraw& p : frame.particles) {
        // Written as !(size > 0) so that zero and negative sizes are both dropped.
        if (!Finite(p.position) || !std::isfinite(p.size) || !(p.size > 0) || GlowAddsNothing(p.color)) continue;
        const Color c = p.color;
        m_particleData.insert(m_particleData.end(),
                              {p.position.x, p.position.y, p.position.z, p.size, c.r, c.g, c.b, c.a});
    }
    const GLsizei count = GLsizei(m_particleData.size() / kParticleFloatsPerInstance);
    if (count == 0) return;

    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleInstances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_particleData.size() * sizeof(float)), m_particleData.data(),
                 GL_STREAM_DRAW);
    if (!Ready(Program::Particle)) return;
    m_particleShader.Use();
    glUniformMatrix4fv(m_particleUniforms.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    // The camera's own axes span the particle's square, so it always faces the screen.
    SetVector3(m_particleUniforms.cameraRight, camera.right);
    SetVector3(m_particleUniforms.cameraUp, camera.up);
    glEnable(GL_BLEND);
    // Without depth writes, overlapping particles blend instead of cutting square holes in one
    // another.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(m_particleUniforms.occlusion, kParticleGlowOcclusion);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    SetBlend(BlendMode::Opaque);
    m_stats.particles = count;
}

// Returns RGBA rows from the top down, or nothing for an empty size. It reads the bound
// framebuffer, so call it before the buffers are swapped: the back buffer's content is undefined
// afterwards.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomFirst(row * height), topFirst(row * height);
    // Rows are packed without padding. With an alignment of 8 left set, a row 3 pixels wide would
    // take 16 bytes instead of 12 and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    // OpenGL delivers the bottom row first and a PNG starts at the top, so row 0 comes from row
    // height - 1.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomFirst.data() + row * (height - 1 - y), row, topFirst.data() + row * y);
    for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;  // the window is opaque
    return topFirst;
}

// Writes to a temporary file beside the target and then renames it, so a failed write leaves an
// earlier screenshot at that path untouched. The error pointer may be null.
bool GlRenderer::SavePng(const std::string& path, int width, int height, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write screenshot '" + path + "': " + why;
        return false;
    };
    if (width <= 0 || height <= 0) return fail("the window has no pixels");
    const std::vector<uint8_t> pixels = ReadPixels(width, height);
    const std::string temporary = path + ".tmp";
    if (!stbi_write_png(temporary.c_str(), width, height, 4, pixels.data(), width * 4)) {
        // Removes whatever a failed write left behind.
        std::remove(temporary.c_str());
        return fail("the file could not be created");
    }
    std::error_code ec;
    // The overload with an error code reports failure through ec instead of throwing.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return fail(ec.message());
    }
    return true;
}

}  // namespace platform
