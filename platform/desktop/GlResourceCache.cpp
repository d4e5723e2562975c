/*
 * Keeps GPU copies of meshes and textures in maps keyed by id, sending one up when it is first
 * asked for and again when its version changes. Mesh and Texture stamp the entry with the current
 * frame number, upload if needed, and hand back the GL objects or a fallback. A refused upload is
 * remembered with its version, so it is neither retried nor warned about again until the data
 * changes. EndFrame advances the frame number and now and then drops entries that have gone unused
 * for long. GL calls run throughout, the destructor included, so the context must be current.
 */
#include "platform/desktop/GlResourceCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/TexturePainting.h"

namespace platform {
namespace {

constexpr int kMaxTextureSide = 16384;

// Interleaved vertex: position, normal, uv.
struct PackedVertex {
    // Upload's attribute offsets rely on this order: 32 bytes a vertex, with the normal at byte 12
    // and the uv at byte 24.
    float px, py, pz, nx, ny, nz, u, v;
};

// The next smaller mipmap level of an RGBA8 picture: each texel samples the
// level above bilinearly at its own centre, as a GPU's mipmap blit does (for
// even sides that is the mean of a 2 x 2 block). Done on the CPU because a
// software rasteriser compiles a blit program for glGenerateMipmap, which
// costs more at start-up than all the filtering.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& source, int w, int h, int w2, int h2)
{
    std::vector<uint8_t> out(size_t(w2) * h2 * 4);
    // Halving 4 texels to 2 gives a scale of 2, so target 0 samples at 0.5 * 2 - 0.5 = 0.5, midway
    // between texels 0 and 1. From 5 to 2 the scale is 2.5 and target 0 samples at 0.75, a quarter
    // of texel 0 and three quarters of texel 1.
    const float sx = float(w) / float(w2), sy = float(h) / float(h2);
    for (int y = 0; y < h2; ++y) {
        const float fy = std::max(0.0f, (y + 0.5f) * sy - 0.5f);
        // The second row is clamped to the last one, so a picture one texel high blends its row
        // with itself instead of reading past the end.
        const int y0 = std::min(int(fy), h - 1), y1 = std::min(y0 + 1, h - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < w2; ++x) {
            const float fx = std::max(0.0f, (x + 0.5f) * sx - 0.5f);
            const int x0 = std::min(int(fx), w - 1), x1 = std::min(x0 + 1, w - 1);
            const float tx = fx - float(x0);
            const uint8_t* a = &source[(size_t(y0) * w + x0) * 4];
            const uint8_t* b = &source[(size_t(y0) * w + x1) * 4];
            const uint8_t* c = &source[(size_t(y1) * w + x0) * 4];
            const uint8_t* d = &source[(size_t(y1) * w + x1) * 4];
            uint8_t* o = &out[(size_t(y) * w2 + x) * 4];
            // Weights and blends in 8-bit fixed point, rounded, the way Mesa's
            // software rasteriser filters, so the levels come out the same.
            const int wx = int(std::lround(tx * 256)), wy = int(std::lround(ty * 256));
            for (int k = 0; k < 4; ++k) {
                // Adding 128 before the shift rounds to nearest: 10 and 20 at weight 128 give 10 +
                // (1408 >> 8) = 15. Weights run from 0 to 256, so the result stays between its two
                // inputs and the cast to a byte cannot wrap.
                const int top = a[k] + (((b[k] - a[k]) * wx + 128) >> 8);
                const int bottom = c[k] + (((d[k] - c[k]) * wx + 128) >> 8);
                o[k] = uint8_t(top + (((bottom - top) * wy + 128) >> 8));
            }
        }
    }
    return out;
}

}  // namespace

GlResourceCache::~GlResourceCache()
{
    for (auto& [id, entry] : m_meshes) Release(entry);
    for (auto& [id, entry] : m_textures)
        if (entry.name) glDeleteTextures(1, &entry.name);
    if (m_white) glDeleteTextures(1, &m_white);
}

void GlResourceCache::Warn(const std::string& message)
{
    if (m_log) m_log->Warning(message);
}

// Returns null for a mesh that cannot be drawn. The pointer leads into the cache entry, so it
// should not be held past EndFrame, which may erase that entry.
const GpuMesh* GlResourceCache::Mesh(const platform::Mesh& mesh)
{
    auto [it, isNew] = m_meshes.try_emplace(mesh.id);
    MeshEntry& entry = it->second;
    entry.lastUsed = m_frame;
    if (isNew || entry.version != mesh.version) {
        Release(entry);
        // The version is stored whether or not the upload succeeds, which is what keeps a bad mesh
        // from being checked again each frame.
        entry.version = mesh.version;
        entry.drawable = Upload(mesh, entry);
        ++m_uploadsThisFrame;
    }
    return entry.drawable ? &entry.gpu : nullptr;
}

bool GlResourceCache::Upload(const platform::Mesh& mesh, MeshEntry& entry)
{
    const size_t vertexCount = mesh.positions.size();
    // Drops an incomplete last triangle: 7 indices become 6.
    size_t indexCount = mesh.indices.size() - mesh.indices.size() % 3;
    if (vertexCount == 0 || indexCount == 0) return false;
    // Runs before any GL object is created, so a refusal leaves nothing to delete. Only the
    // indices that will be uploaded are checked.
    for (size_t i = 0; i < indexCount; ++i)
        if (mesh.indices[i] >= vertexCount) {
            Warn("Mesh '" + mesh.name + "' has an index past its " + std::to_string(vertexCount) +
                 " vertices; it is not drawn.");
            return false;
        }
    if (mesh.indices.size() % 3 != 0)
        Warn("Mesh '" + mesh.name + "' has an index count that is not a multiple of 3; the rest is ignored.");

    // Meshes built by hand may leave out normals or uvs: up and zero stand in.
    std::vector<PackedVertex> vertices(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vector3 p = mesh.positions[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
        vertices[i] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
    }

    GpuMesh& gpu = entry.gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array must be bound first: it records the index buffer binding, and each
    // attribute pointer captures the vertex buffer bound at that moment.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PackedVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbinding keeps a later index buffer binding from replacing the one recorded in this mesh.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(indexCount);
    return true;
}

void GlResourceCache::Release(MeshEntry& entry)
{
    GpuMesh& gpu = entry.gpu;
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    // Clearing the names makes a second call harmless and lets Upload fill the entry afresh.
    gpu = {};
    entry.drawable = false;
}

GLuint GlResourceCache::WhiteTexture()
{
    if (!m_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // GL's default minifying filter expects mipmaps; with only level 0 present, the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_white;
}

// Null and refused textures both yield the white one. An upload changes the active unit's
// GL_TEXTURE_2D binding, so get the name before binding textures for a draw.
GLuint GlResourceCache::Texture(const platform::Texture* texture)
{
    if (!texture) return WhiteTexture();
    auto [it, isNew] = m_textures.try_emplace(texture->id);
    TextureEntry& entry = it->second;
    entry.lastUsed = m_frame;
    if (isNew || entry.version != texture->version) {
        if (entry.name) glDeleteTextures(1, &entry.name);
        // Zeroed before Upload, whose result is not looked at here: a name still zero afterwards
        // is what selects the white texture.
        entry.name = 0;
        entry.version = texture->version;
        Upload(*texture, entry);
        ++m_uploadsThisFrame;
    }
    return entry.name ? entry.name : WhiteTexture();
}

bool GlResourceCache::Upload(const platform::Texture& texture, TextureEntry& entry)
{
    const int w = texture.width, h = texture.height;
    const std::vector<uint8_t>& rgba = TexturePixels(texture);
    // The signs are tested before the sizes are cast to size_t, where a negative side would turn
    // into a huge number. Surplus bytes are accepted and ignored.
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide || rgba.size() < size_t(w) * size_t(h) * 4) {
        Warn("Texture '" + texture.name + "' has " + std::to_string(rgba.size()) + " bytes for " +
             std::to_string(w) + " x " + std::to_string(h) + " pixels; drawing it white.");
        return false;
    }
    // Our rows run top to bottom; GL's run bottom to top, so v = 0 is the
    // bottom of the picture as it is in the editor the art was made for.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> flipped(row * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba.data() + row * (h - 1 - y), row, flipped.data() + row * y);

    glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture.smooth) {
        // GL has already copied level 0, so its buffer can be taken over as the source of the next
        // level.
        std::vector<uint8_t> level = std::move(flipped);
        int lw = w, lh = h;
        // Mipmapped filtering needs the full chain down to 1 x 1, with each side halved, rounded
        // down and held at 1 or more: 5 x 2 gives 2 x 1, then 1 x 1.
        for (int n = 1; lw > 1 || lh > 1; ++n) {
            const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
            level = HalfSize(level, lw, lh, nw, nh);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            lw = nw;
            lh = nh;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

// Meant to be called once a frame, after the drawing. It resets the upload count, so that must be
// read first.
void GlResourceCache::EndFrame()
{
    ++m_frame;
    m_uploadsThisFrame = 0;
    if (m_frame % 60 != 0) return;  // a sweep now and then is enough
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // The frame number has already advanced, so something used in the frame just ended has age
        // 1. As sweeps come every 60 frames, an entry may outlive the limit by up to 59 more.
        if (m_frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
            Release(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > kUnusedFramesBeforeRelease) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            // erase returns the following entry; stepping on from the erased one would be invalid.
            // A texture dropped here is uploaded as new if it is asked for again.
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
