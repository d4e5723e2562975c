#pragma once
// Rendering components: a mesh with a material (on its object, or placed
// on it as a fixed piece), a line (ray) with a scrolling texture, and a
// simple particle effect. They only describe what
// to draw; CollectRenderFrame gathers them every frame.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
    // First, where it fits in the space Component leaves at its end: a
    // board's ten thousand renderers take a size class less.
    bool m_ownsMaterial = false;

public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: the shared one is copied on first use,
    // so tinting it never changes other renderers.
    Material& material();
    void SetSharedMaterial(const std::shared_ptr<Material>& m) {
        if (sharedMaterial != m) sharedMaterial = m;  // the same one again costs nothing
        m_ownsMaterial = false;
    }

    // Where the mesh is drawn: its object's place in the world.
    Matrix4x4 ModelMatrix() const { return transform().LocalToWorld(); }
};

// The static pieces of a model, each drawn at a fixed pose relative to the
// object: where a child object with that local position, rotation and
// scale would draw it, to the bit. A model's fixed pieces (studs, drops,
// pebbles) share one object and one component this way instead of an
// object or a component each, which a board of thousands of units pays
// for at every stage change. They are drawn where the component stands in
// the scene's order, one after another.
class MeshPieces : public Component {
public:
    struct Piece {
        const Mesh* mesh;
        const Material* material;  // shared: fixed pieces are never tinted alone
        // The pose's top three rows, column by column: a pose's bottom row
        // is always 0 0 0 1, and without it a piece is one cache line.
        float affine[12];
        Matrix4x4 pose() const {
            Matrix4x4 m;
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 3; ++row) m(row, col) = affine[col * 3 + row];
            m(3, 3) = 1.0f;
            return m;
        }
    };
    static_assert(sizeof(Piece) <= 64);

    void Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 position, Quaternion rotation,
             Vector3 scale) {
        const Matrix4x4 pose = Matrix4x4::TRS(position, rotation, scale);
        Piece piece{mesh.get(), material.get(), {}};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) piece.affine[col * 3 + row] = pose(row, col);
        // Models have a handful of pieces: room for two more at a time, not twice as many.
        if (m_pieces.size() == m_pieces.capacity()) m_pieces.reserve(m_pieces.size() + 2);
        m_pieces.push_back(piece);
        Keep(std::move(mesh));
        Keep(std::move(material));
    }
    const SceneVector<Piece>& pieces() const { return m_pieces; }

    // The list a new piece of `object` joins: the object's newest component
    // when that is a list and nothing has joined the scene since, so the
    // pieces keep the draw order they were added in; otherwise a new list.
    static MeshPieces& For(GameObject& object);

private:
    // Each mesh and material once, however many pieces use it (the studs of
    // a base share theirs): fewer holds to let go when the model goes.
    void Keep(std::shared_ptr<const void> resource) {
        if (!resource) return;
        for (const auto& kept : m_kept)
            if (kept == resource) return;
        m_kept.push_back(std::move(resource));
    }

    SceneVector<Piece> m_pieces;
    SceneVector<std::shared_ptr<const void>> m_kept;
};

class LineRenderer : public Component {
public:
    std::vector<Vector3> points;  // world space
    Color startColor = Color::White();
    Color endColor = Color::White();
    float width = 0.15f;
    std::shared_ptr<Texture> texture;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    BlendMode blend = BlendMode::Additive;

    void SetPositions(std::vector<Vector3> world) { points = std::move(world); }
    int positionCount() const { return static_cast<int>(points.size()); }
};

// Bursts of soft round particles that rise and fade.
class ParticleEffect : public Component {
public:
    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f;
        Color color;
    };

    Color startColor{1, 0.9f, 0.5f, 1};
    Color endColor{1, 1, 1, 0};
    int burstCount = 24;
    float lifetime = 1.0f;
    float speed = 1.5f;
    float startSize = 0.12f;
    float gravity = -1.0f;
    bool loop = false;
    float emissionRate = 0;  // per second while looping

    void Play();
    void Stop() { m_playing = false; }
    void Clear() { m_particles.clear(); }
    bool isPlaying() const { return m_playing || !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }

    void Update() override;

private:
    void Emit(int count);
    bool m_playing = false;
    float m_emitDebt = 0;
    std::vector<Particle> m_particles;
};

}  // namespace platform
