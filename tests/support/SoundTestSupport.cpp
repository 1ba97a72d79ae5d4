/*
 * Makes WAV files byte by byte for the sound tests and gathers what the mixer plays. The steady
 * sound is an ordinary WAV whose sample function ignores its index. The capture is filled by a
 * callback and read through a copy, both under one mutex.
 */
#include "support/SoundTestSupport.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Lowest byte first, as WAV wants: 22050 (0x5622) in two bytes goes out as 0x22, 0x56.
void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

void writeWav(const std::string& path, int sampleCount, const std::function<std::int16_t(int)>& sample, int rate)
{
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sampleCount) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out the file's first eight bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data chunk's head make 36.
    writeLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2); // PCM
    writeLittleEndian(out, 1, 2); // mono
    writeLittleEndian(out, static_cast<std::uint32_t>(rate), 4);
    writeLittleEndian(out, static_cast<std::uint32_t>(rate) * 2, 4);
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, dataBytes, 4);
    for (int i = 0; i < sampleCount; ++i) {
        writeLittleEndian(out, static_cast<std::uint16_t>(sample(i)), 2);
    }
}

std::string writeSteadyWav(const std::string& stem, std::int16_t level, int rate)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + ".wav")).string();
    writeWav(
        path, 10 * rate, [level](int) { return level; }, rate);
    return path;
}

void OutputCapture::collect(void* self, Uint8* stream, int length)
{
    auto* capture = static_cast<OutputCapture*>(self);
    const auto* data = reinterpret_cast<const Sint16*>(stream);
    std::lock_guard<std::mutex> guard(capture->lock);
    // length counts bytes, and a sample takes two: 4096 bytes add 2048 samples.
    capture->samples.insert(capture->samples.end(), data, data + length / 2);
}

std::vector<Sint16> OutputCapture::taken()
{
    std::lock_guard<std::mutex> guard(lock);
    return samples;
}
