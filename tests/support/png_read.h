// Reads an 8-bit RGB or RGBA PNG (not interlaced) into RGB pixels, with
// zlib for the image data: enough for a browser's screenshot.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct RgbImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top down
    const uint8_t* at(uint32_t x, uint32_t y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// False when the bytes are not such a PNG.
inline bool read_png(const std::string& png, RgbImage& img) {
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                                     static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
    };
    if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    std::string idat;
    unsigned channels = 0;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t len = be32(at);
        const std::string type = png.substr(at + 4, 4);
        if (at + 12 + len > png.size()) return false;
        const size_t data = at + 8;
        if (type == "IHDR") {
            img.width = be32(data);
            img.height = be32(data + 4);
            const auto depth = static_cast<uint8_t>(png[data + 8]), colour = static_cast<uint8_t>(png[data + 9]);
            if (depth != 8 || (colour != 2 && colour != 6) || png[data + 12] != 0) return false;
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            idat.append(png, data, len);
        }
        at += 12 + len;
    }
    if (!channels || !img.width || !img.height) return false;
    const size_t stride = static_cast<size_t>(img.width) * channels;
    std::vector<uint8_t> raw((stride + 1) * img.height);
    uLongf n = raw.size();
    if (uncompress(raw.data(), &n, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
        n != raw.size())
        return false;
    std::vector<uint8_t> prev(stride, 0), row(stride);
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    for (uint32_t y = 0; y < img.height; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        const uint8_t filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= channels ? row[i - channels] : 0, b = prev[i],
                      c = i >= channels ? prev[i - channels] : 0;
            int p = 0;
            switch (filter) {
            case 0: break;
            case 1: p = a; break;
            case 2: p = b; break;
            case 3: p = (a + b) / 2; break;
            case 4: {
                const int e = a + b - c, pa = std::abs(e - a), pb = std::abs(e - b), pc = std::abs(e - c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default: return false;
            }
            row[i] = static_cast<uint8_t>(line[1 + i] + p);
        }
        for (uint32_t x = 0; x < img.width; ++x)
            for (unsigned k = 0; k < 3; ++k) img.rgb[(static_cast<size_t>(y) * img.width + x) * 3 + k] = row[x * channels + k];
        prev = row;
    }
    return true;
}
