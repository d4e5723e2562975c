#pragma once
// GlRenderer: draws a RenderFrame with OpenGL 3.3 core (through libepoxy).
//
// Order: opaque meshes (depth writing, like draws instanced into one call,
// nearest first so hidden pixels are rejected before they are shaded), the
// backdrop on the far plane behind them, blended meshes from back to front,
// line ribbons, particles. Draws that cannot change a pixel (no alpha) are
// left out. Meshes and textures go to the GPU on first use
// (GlResourceCache). A GL context must be current for every call,
// including the destructor.
#include "platform/desktop/GlApi.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RenderFrame.h"
#include "platform/desktop/GlResourceCache.h"
#include "platform/desktop/GlShader.h"

namespace platform {

class Log;

class GlRenderer {
public:
    struct Stats {
        int meshes = 0;       // meshes drawn
        int meshBatches = 0;  // instanced calls they took
        long triangles = 0;   // mesh triangles submitted
        int lines = 0;      // ribbons drawn
        int particles = 0;  // billboards drawn
        int uploads = 0;    // meshes and textures sent to the GPU
    };

    explicit GlRenderer(Log* log = nullptr);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and buffers; false with a reason when the GL
    // driver refuses them.
    bool Initialize(std::string* error);
    // Draws into the default framebuffer, whose size is given in pixels.
    void Draw(const RenderFrame& frame, int framebufferWidth, int framebufferHeight);
    // Draws the scene with this many samples per pixel (0: none) into a
    // multisampled target resolved onto the screen, so the window itself
    // never needs a multisampled framebuffer (platform/Antialiasing.h
    // chooses the count).
    void UseAntialiasing(int samples) { m_samples = samples > 1 ? samples : 0; }
    int antialiasSamples() const { return m_samples; }
    const Stats& stats() const { return m_stats; }
    const GlResourceCache& resources() const { return *m_cache; }

    // Pixels of the bound framebuffer, RGBA with the top row first.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    // Writes the bound framebuffer as a PNG (through a temporary file, so a
    // failed write leaves no half picture); false with a reason on failure.
    static bool SavePng(const std::string& path, int width, int height, std::string* error);

private:
    struct Camera;
    struct MeshBatch;
    struct MeshItem;
    struct MeshUniforms {
        GLint viewProjection, uvTransform, texture, toLight, lightColor, sky, ground, cameraPosition, toViewer;
    };
    // The mesh program's variants, by these bits (see GlShaderSources.h).
    enum MeshVariant { kMeshLit = 1, kMeshTextured = 2, kMeshPerspective = 4, kMeshFlat = 8, kMeshVariantCount = 16 };
    // Unlit draws need no view direction, so they share one variant per
    // texturing; flat lighting holds only under an orthographic camera.
    static int MeshVariantOf(bool lit, bool textured, bool perspective, bool flat)
    {
        if (!lit) return textured ? kMeshTextured : 0;
        return kMeshLit | (textured ? kMeshTextured : 0) | (perspective ? kMeshPerspective : flat ? kMeshFlat : 0);
    }
    // Whether every normal of the mesh is the same (worked out once per version).
    bool IsFlat(const Mesh& mesh);
    struct LineUniforms {
        GLint viewProjection, uvTransform, texture, glowProfile, occlusion;
    };
    struct ParticleUniforms {
        GLint viewProjection, cameraRight, cameraUp, occlusion;
    };

    // Programs other than the mesh variants, built on first use.
    enum class Program { Line, Particle, Backdrop, Count };
    // Whether the program is built, building it now if it never was (a
    // refusal is logged once and its draws are left out from then on).
    bool Ready(Program program);
    bool MeshVariantReady(int variant);
    bool BuildMeshVariant(int variant, std::string* error);

    void DrawBackdrop(const RenderFrame& frame, float aspect);
    // Sorts and batches the frame's meshes and uploads their instance data.
    void PrepareMeshes(const RenderFrame& frame, const Camera& camera, int framebufferWidth, int framebufferHeight);
    // Draws batches [first, last) of those prepared.
    void DrawMeshBatches(const RenderFrame& frame, const Camera& camera, size_t first, size_t last);
    // Makes the variant current, setting its per-frame uniforms on first use in a frame.
    const MeshUniforms& UseMeshVariant(int variant, const RenderFrame& frame, const Camera& camera);
    void AppendInstance(const MeshDraw& draw);
    void DrawBatch(const MeshBatch& batch, const MeshUniforms& uniforms);
    void DrawLines(const RenderFrame& frame, const Camera& camera);
    void DrawParticles(const RenderFrame& frame, const Camera& camera);
    static void SetBlend(BlendMode mode);
    // The multisampled target at this size, made or remade as needed; false
    // (and multisampling given up, once, with a log line) if the driver refuses it.
    bool MultisampleTargetReady(int width, int height);
    void ReleaseMultisampleTarget();

    Log* m_log;
    std::unique_ptr<GlResourceCache> m_cache;
    GlShader m_meshShaders[kMeshVariantCount];
    GlShader m_lineShader, m_particleShader, m_backdropShader;
    MeshUniforms m_meshUniforms[kMeshVariantCount]{};
    bool m_meshVariantReady[kMeshVariantCount]{};  // per-frame uniforms set this frame
    bool m_meshVariantRefused[kMeshVariantCount]{};
    bool m_programBuilt[static_cast<int>(Program::Count)]{};
    bool m_programUsable[static_cast<int>(Program::Count)]{};
    int m_currentMeshVariant = -1;
    LineUniforms m_lineUniforms{};
    ParticleUniforms m_particleUniforms{};
    GLint m_backdropColor = -1, m_backdropAspect = -1, m_backdropColumns = -1;

    GLuint m_emptyVao = 0;
    GLuint m_meshInstances = 0;
    GLuint m_lineVao = 0, m_lineVertices = 0, m_lineIndices = 0;
    GLuint m_particleVao = 0, m_particleCorners = 0, m_particleInstances = 0;
    bool m_ready = false;
    Stats m_stats;
    int m_samples = 0;
    GLuint m_msaaFramebuffer = 0, m_msaaColor = 0, m_msaaDepth = 0;
    int m_msaaWidth = 0, m_msaaHeight = 0;

    // Scratch buffers kept between frames to avoid reallocating.
    std::vector<MeshItem> m_opaque, m_blended;
    std::vector<MeshBatch> m_batches;
    size_t m_opaqueBatchCount = 0;
    bool m_backdropHidden = false;  // an opaque draw covers the whole screen
    std::vector<float> m_instanceData;
    std::vector<float> m_lineVertexData;
    std::vector<uint32_t> m_lineIndexData;
    std::vector<float> m_particleData;
    std::vector<Vector3> m_linePoints;
    std::vector<float> m_lineAlong;
    struct LineSpan {
        const LineDraw* line;
        size_t firstIndex, indexCount;
    };
    std::vector<LineSpan> m_lineSpans;
    struct Flatness {
        uint32_t version;
        bool flat;
    };
    std::unordered_map<uint64_t, Flatness> m_flatness;  // by mesh id
};

}  // namespace platform
