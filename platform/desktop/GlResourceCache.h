#pragma once
// GlResourceCache: GPU copies of meshes and textures, uploaded on first use,
// keyed by their id and re-uploaded when their version changes. Copies that
// no frame has used for a while are freed, so meshes and textures that were
// dropped on the CPU side do not pile up on the GPU.
#include "platform/desktop/GlApi.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/Mesh.h"

namespace platform {

class Log;

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

class GlResourceCache {
public:
    // Frames a resource may go unused before its GPU copy is freed.
    static constexpr uint64_t kUnusedFramesBeforeRelease = 600;

    explicit GlResourceCache(Log* log) : m_log(log) {}
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // The GPU copy, or nullptr when the mesh has nothing valid to draw
    // (a broken mesh is reported once per version, then skipped).
    const GpuMesh* Mesh(const platform::Mesh& mesh);
    // The texture's GPU name; a plain white texture stands in for a missing
    // or broken one, so every draw can sample something.
    GLuint Texture(const platform::Texture* texture);
    GLuint WhiteTexture();

    // Advances the frame clock and frees what has gone unused.
    void EndFrame();
    size_t meshCount() const { return m_meshes.size(); }
    size_t textureCount() const { return m_textures.size(); }
    int uploadsThisFrame() const { return m_uploadsThisFrame; }

private:
    struct MeshEntry {
        GpuMesh gpu;
        uint32_t version = 0;
        bool drawable = false;
        uint64_t lastUsed = 0;
    };
    struct TextureEntry {
        GLuint name = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };

    bool Upload(const platform::Mesh& mesh, MeshEntry& entry);
    bool Upload(const platform::Texture& texture, TextureEntry& entry);
    static void Release(MeshEntry& entry);
    void Warn(const std::string& message);

    Log* m_log;
    std::unordered_map<uint64_t, MeshEntry> m_meshes;
    std::unordered_map<uint64_t, TextureEntry> m_textures;
    GLuint m_white = 0;
    uint64_t m_frame = 0;
    int m_uploadsThisFrame = 0;
};

}  // namespace platform
