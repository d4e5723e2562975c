#include <gtest/gtest.h>

#include "platform/Math.h"

using namespace platform;

namespace {

testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f)
{
    if (Distance(actual, expected) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDeg = 0.05f)
{
    float angle = Quaternion::Angle(a, b);
    if (angle <= tolDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

float AngleGap(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

TEST(MathTest, EulerRotatesZThenXThenY)
{
    struct Case { Vector3 euler; Vector3 in; Vector3 out; };
    const Case cases[] = {
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},      // pitch down
        {{0, 90, 0}, Vector3::Forward(), {1, 0, 0}},       // turn right
        {{0, 0, 90}, Vector3::Right(), {0, 1, 0}},         // roll
        {{90, 90, 0}, Vector3::Forward(), {0, -1, 0}},     // x before y
        {{0, 90, 90}, Vector3::Right(), {0, 1, 0}},        // z before y
        {{90, 0, 90}, Vector3::Right(), {0, 0, 1}},        // z before x
        {{45, 45, 0}, Vector3::Forward(), {0.5f, -0.70710678f, 0.5f}},  // the in-game camera
        {{45, 45, 0}, Vector3::Right(), {0.70710678f, 0, -0.70710678f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.in, c.out)) << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
        EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(c.in), c.out)) << "matrix of the same rotation";
    }
}

TEST(MathTest, EulerAnglesInvertsEuler)
{
    struct Case { Vector3 in; Vector3 expected; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 45, 0}, {45, 45, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{330, 200, 350}, {330, 200, 350}},
        {{-30, -90, 400}, {330, 270, 40}},  // wrapped into [0, 360)
        {{89, 10, 5}, {89, 10, 5}},
        {{90, 30, 0}, {90, 30, 0}},          // gimbal lock looking straight down
        {{270, 15, 0}, {270, 15, 0}},        // and straight up
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") -> ("
                                        << e.x << ", " << e.y << ", " << e.z << ")");
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        EXPECT_LT(AngleGap(e.x, c.expected.x), 0.05f);
        EXPECT_LT(AngleGap(e.y, c.expected.y), 0.05f);
        EXPECT_LT(AngleGap(e.z, c.expected.z), 0.05f);
    }
    // Pitches past 90 come back as another triple for the same rotation.
    for (Vector3 in : {Vector3{120, 0, 0}, Vector3{100, 50, 170}, Vector3{200, 300, 10}}) {
        Quaternion q = Quaternion::Euler(in);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q));
    }
}

TEST(MathTest, LookRotationRebuildsTheRotation)
{
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{45, 45, 0}, Vector3{10, 200, 30}, Vector3{80, 300, 0}, Vector3{0, 180, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q))
            << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")";
    }
    // Looking straight down, where the default up is useless, still gives a proper basis.
    Quaternion down = Quaternion::LookRotation(Vector3::Down());
    EXPECT_TRUE(Near(down * Vector3::Forward(), Vector3::Down()));
    EXPECT_NEAR(Dot(down * Vector3::Up(), Vector3::Down()), 0.0f, 1e-5f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(MathTest, SlerpTakesTheShortWayAndAngleMeasuresIt)
{
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f),
                             Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // t is clamped
    EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(90, 0, 0)), 90.0f, 0.01f);
    Quaternion q = Quaternion::Euler(30, 60, 90);
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity()));
    EXPECT_TRUE(Near(q.Inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3}));
}

TEST(MathTest, TrsScalesThenRotatesThenMoves)
{
    const Vector3 pos{3, -2, 7}, scale{2, 0.5f, 3};
    const Quaternion rot = Quaternion::Euler(30, 45, 60);
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    for (Vector3 v : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{1, -2, 3}}) {
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), pos + rot * Scale(scale, v)));
        EXPECT_TRUE(Near(m.MultiplyPoint(v), pos + rot * Scale(scale, v)));
        EXPECT_TRUE(Near(m.MultiplyVector(v), rot * Scale(scale, v)));
    }
    // Same as composing the parts, and column-major so the translation sits in m[12..14].
    const Matrix4x4 parts = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], parts.m[i], 1e-5f) << "element " << i;
    EXPECT_EQ(m.m[12], pos.x);
    EXPECT_EQ(m.m[13], pos.y);
    EXPECT_EQ(m.m[14], pos.z);
    EXPECT_EQ(m(0, 3), pos.x);
    EXPECT_EQ(m.Transpose()(3, 0), pos.x);
}

TEST(MathTest, InverseUndoesAffineAndProjectiveMatrices)
{
    Matrix4x4 projective;  // a GL-style perspective: bottom row is not (0, 0, 0, 1)
    projective(0, 0) = 1.2f;
    projective(1, 1) = 1.7f;
    projective(2, 2) = -1.001f;
    projective(2, 3) = -0.6f;
    projective(3, 2) = -1.0f;
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({3, -2, 7}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}),
        Matrix4x4::TRS({1, 6, 1}, Quaternion::Euler(45, 45, 0), {1, 1, -1}),
        projective,
    };
    for (const Matrix4x4& m : matrices) {
        Matrix4x4 product = m * m.Inverse();
        Matrix4x4 id = Matrix4x4::Identity();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], id.m[i], 1e-5f) << "element " << i;
        Vector3 p{0.3f, -0.4f, -5.0f};
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
    }
    // Order of products: (A * B) applies B first.
    const Matrix4x4 a = Matrix4x4::Translate({1, 0, 0}), b = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near((a * b).MultiplyPoint(Vector3::Forward()), {2, 0, 0}));
    // Singular matrices give zero rather than infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4{});
}

TEST(MathTest, SmallHelpersClampAndStayFinite)
{
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3{0, 3, 4}.Normalized(), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Lerp(Vector3::Zero(), Vector3::One(), -1.0f), Vector3::Zero());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(SmoothStep(0, 10, 3.0f), 10.0f);
    EXPECT_TRUE(Near(Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right()));  // left-handed basis
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({40, 30}));  // right edge is outside
    EXPECT_FALSE(r.Contains({15, 60}));  // bottom edge too
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
}
