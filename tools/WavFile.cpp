/*
 * Writes a 44-byte RIFF header followed by the samples as 16-bit integers, with each number split
 * into bytes low first so that the host's byte order does not matter.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

void put16(std::ofstream& out, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

bool saveWav(const std::vector<float>& samples, int sampleRate, const std::string& path)
{
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return false;
    }
    out.write("RIFF", 4);
    // This size counts what follows it: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
    // then the samples. Ten samples give 36 + 20 = 56.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, bitsPerSample);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const float s : samples) {
        // Clamping keeps the conversion within 16 bits: 1.5 becomes 32767 and -1.5 becomes -32767.
        const double clamped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s)));
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
    }
    out.close();
    // Stream errors persist, so this one test after the closing flush covers the earlier writes
    // too.
    if (!out) {
        std::fprintf(stderr, "Cannot finish %s\n", path.c_str());
        return false;
    }
    return true;
}
