/*
 * Decodes a fixed list of pictures in order on one thread while callers collect them by name. The
 * constructor fills the entries before starting the worker; decodeAll then stores each result and
 * raises a shared count under the mutex. take and finish sleep on the condition variable until
 * that count has gone far enough. Destruction sets a flag that the worker reads between pictures,
 * then joins it.
 */
#include "display/PictureDecoder.h"

#include <algorithm>
#include <utility>

#include "display/ImageManager.h"

PictureDecoder::PictureDecoder(std::vector<Request> requests)
{
    entries.reserve(requests.size());
    for (Request& request : requests) {
        entries.push_back(Entry{std::move(request), nullptr, false});
    }
    worker = SDL_CreateThread(&PictureDecoder::runWorker, "picture decoder", this);
    if (worker == nullptr) {
        // No thread to be had: every picture is decoded here and now instead.
        decodeAll();
    }
}

PictureDecoder::~PictureDecoder()
{
    {
        const std::lock_guard<std::mutex> lock(guard);
        stopping = true;
    }
    // Waiting on a null worker does nothing, which covers the case where the constructor decoded
    // everything itself.
    SDL_WaitThread(worker, nullptr);
}

int SDLCALL PictureDecoder::runWorker(void* decoder)
{
    static_cast<PictureDecoder*>(decoder)->decodeAll();
    return 0;
}

void PictureDecoder::decodeAll()
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        {
            const std::lock_guard<std::mutex> lock(guard);
            if (stopping) {
                return;
            }
        }
        // No lock while decoding: nobody else touches an entry the worker has not finished.
        auto image = std::make_shared<RawImageData>();
        if (!image->loadImage(entries[index].request.path)) {
            image.reset();
        }
        {
            const std::lock_guard<std::mutex> lock(guard);
            // Stored under the same lock as the count, so whoever sees the count pass an index
            // also finds that picture in place.
            entries[index].image = std::move(image);
            decoded = index + 1;
        }
        progress.notify_all();
    }
}

PictureDecoder::Entry* PictureDecoder::find(const std::string& name)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&name](const Entry& entry) { return entry.request.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

const PictureDecoder::Entry* PictureDecoder::find(const std::string& name) const
{
    return const_cast<PictureDecoder*>(this)->find(name);
}

bool PictureDecoder::holds(const std::string& name) const
{
    // The search needs no lock because names stay fixed once the worker runs; only taken is read
    // under it.
    const Entry* entry = find(name);
    const std::lock_guard<std::mutex> lock(guard);
    return entry != nullptr && !entry->taken;
}

std::shared_ptr<RawImageData> PictureDecoder::take(const std::string& name)
{
    Entry* entry = find(name);
    if (entry == nullptr) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(entry - entries.data());
    std::unique_lock<std::mutex> lock(guard);
    // The third picture has index 2, so this waits until decoded is at least 3.
    progress.wait(lock, [this, index] { return decoded > index; });
    if (entry->taken) {
        return nullptr;
    }
    entry->taken = true;
    return std::move(entry->image);
}

void PictureDecoder::finish()
{
    std::unique_lock<std::mutex> lock(guard);
    progress.wait(lock, [this] { return decoded == entries.size(); });
}

std::size_t PictureDecoder::decodedCount() const
{
    const std::lock_guard<std::mutex> lock(guard);
    return decoded;
}
