#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL_thread.h>

class RawImageData;

/// Decodes a list of picture files on a worker thread of its own, one after the other, so that the pictures a
/// later screen needs are ready before the player gets there. Each picture is handed over once, to the first
/// who asks for it; only the decoding runs on the worker, everything else stays with the caller.
class PictureDecoder
{
public:
    /// One picture to decode: the name the cache knows it by and the path the worker opens (an absolute one,
    /// so that a change of working directory cannot send the worker elsewhere).
    struct Request
    {
        std::string name;
        std::string path;
    };

    /// Starts the worker at once.
    explicit PictureDecoder(std::vector<Request> requests);
    /// Lets the worker finish the picture it is on, drops the rest and waits for it.
    ~PictureDecoder();

    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// Whether name is listed and not yet handed over.
    bool holds(const std::string& name) const;
    /// Hands over the picture for name, waiting for the worker when it has not got that far; null when the file
    /// could not be decoded. Callers ask only for names it holds.
    std::shared_ptr<RawImageData> take(const std::string& name);
    /// Waits until the worker has decoded every listed picture.
    void finish();
    /// Pictures the worker has decoded so far, successfully or not.
    std::size_t decodedCount() const;

private:
    struct Entry
    {
        Request request;
        std::shared_ptr<RawImageData> image; ///< null until decoded, and when the decoding failed
        bool taken = false;
    };

    static int SDLCALL runWorker(void* decoder);
    void decodeAll();
    Entry* find(const std::string& name);
    const Entry* find(const std::string& name) const;

    std::vector<Entry> entries; ///< fixed once the worker runs; the worker writes only entries[decoded].image
    mutable std::mutex guard;
    std::condition_variable progress;
    std::size_t decoded = 0; ///< entries before this one are decoded; guarded
    bool stopping = false;   ///< guarded
    /// An SDL thread rather than a plain one: SDL frees what a decoding failure leaves in the thread's error
    /// message when one of its own threads ends. Last, so that it starts after everything it reads.
    SDL_Thread* worker = nullptr;
};
