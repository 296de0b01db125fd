/*
 * Float vectors and a colour, passed around by value, whose operators return a new value and leave
 * their operands unchanged; all but the square root in Magnitude can be evaluated at compile time.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares components exactly: results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // z may be left out, so {3, 4} lies in the plane z = 0 and has magnitude 5.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// t is not clamped: between 0 and 10, t = 0.25 gives 2.5 and t = 1.5 overshoots to 15.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Colour with components 0..1, alpha last.
struct Color {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0..255 components, as colours are written in the scene data.
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        // The float divisor prevents integer truncation: 51 gives 0.2 rather than 0. Components
        // outside 0..255 are not clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace engine
