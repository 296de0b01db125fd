#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/compat/bit_cast.h"

// Writes stream bytes by hand, field by field as the published format lays them out, so that the
// tests check the reader against the format rather than against our own writer.
struct HandBytes {
    std::string bytes;

    HandBytes& u8(std::initializer_list<int> values) {
        for (int v : values) bytes.push_back(static_cast<char>(v));
        return *this;
    }
    HandBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    HandBytes& f32(float v) { return i32(static_cast<int32_t>(engine::bit_cast<uint32_t>(v))); }
    HandBytes& f64(double v) {
        const auto bits = engine::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(bits >> (8 * i)));
        return *this;
    }
    // A length-prefixed string of fewer than 128 bytes: one length byte.
    HandBytes& str(std::string_view s) {
        bytes.push_back(static_cast<char>(s.size()));
        bytes.append(s);
        return *this;
    }
    HandBytes& raw(std::string_view s) {
        bytes.append(s);
        return *this;
    }
    // SerializedStreamHeader: root id, header id -1, version 1.0.
    HandBytes& header(int32_t rootId) { return u8({0x00}).i32(rootId).i32(-1).i32(1).i32(0); }
    HandBytes& end() { return u8({0x0B}); }
};
