#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/ImageRef.h"
#include "engine/SdlHandles.h"

/// One decoded picture file: opaque 0xFFRRGGBB pixels, row-major, held in an SDL surface.
class RawImageData
{
public:
    /// The longest side a picture may have; the game's largest is 1024.
    static constexpr int maxSide = 4096;

    RawImageData() = default;
    RawImageData(const RawImageData&) = delete;
    RawImageData& operator=(const RawImageData&) = delete;

    /// Decodes the file, blends any alpha onto black and forces every pixel opaque.
    /// Returns false (and keeps nothing new) when the file cannot be decoded or a side is over maxSide.
    bool loadImage(const std::string& fileName);

    int getWidth() const { return imageWidth; }
    int getHeight() const { return imageHeight; }
    /// Pixel (x, y) as 0xFFRRGGBB; the caller keeps x and y inside the picture.
    uint32_t getPixel(int x, int y) const { return imagePixels[y * imageWidth + x]; }
    /// Row-major pixels with a stride of exactly getWidth(); null until a load succeeds.
    const uint32_t* getPixels() const { return imagePixels; }

private:
    int imageWidth = 0;
    int imageHeight = 0;
    uint32_t* imagePixels = nullptr;
    SurfaceHandle imageSurface;
};

class PictureDecoder;

/// The process-wide picture cache: one decoded copy per file name, screen pictures kept for the run. Pictures that
/// later screens need may be decoded ahead on a worker thread; everything else happens on the caller's thread.
class ImageManager
{
public:
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    /// The cache, created empty on first use.
    static ImageManager* getInstance();
    /// Drops every kept picture and the cache itself; main calls it last, after the engine is gone.
    static void releaseInstance();
    /// Shorthand for getImageRefbyURL on the cache with loading allowed. (A "URL" here is a picture's file name,
    /// relative to the working folder.)
    static ImageRef loadImagebyURL(const std::string& url, bool keepLoaded);

    /// The cached picture for url, decoding it when missing and allowed; empty when absent or failed.
    std::shared_ptr<RawImageData> getImagePtrbyURL(const std::string& url, bool loadIfMissing, bool keepLoaded);
    /// getImagePtrbyURL wrapped in a handle with no colour key; the handle is empty on failure.
    ImageRef getImageRefbyURL(const std::string& url, bool loadIfMissing, bool keepLoaded);

    /// Starts decoding the named pictures that are not loaded yet on a worker thread, in the order given. A
    /// picture decoded ahead counts as loaded and kept for the run: the first request for it takes it (waiting
    /// for the worker if it has not got there yet) and prints the load line then. The new list replaces an
    /// earlier one, whose pictures nobody has asked for yet are dropped.
    void decodeAhead(const std::vector<std::string>& urls);
    /// Lets the worker finish the picture it is on and drops the rest of its list; after this no thread of the
    /// cache runs. Safe to call when nothing is being decoded.
    void stopDecodingAhead();
    /// Pictures decoded on the caller's thread at the moment they were asked for.
    int decodesOnRequest() const { return requestDecodes; }
    /// Pictures the worker has decoded so far for the current list, successfully or not.
    int decodesAhead() const;

private:
    ImageManager() = default;
    ~ImageManager();
    friend struct ImageManagerDeleter;

    std::shared_ptr<RawImageData> loadImageFile(const std::string& url);
    /// Takes a picture decoded ahead into both maps, with the load line (and the failure lines when it failed).
    std::shared_ptr<RawImageData> takeDecodedAhead(const std::string& url);

    std::map<std::string, std::weak_ptr<RawImageData>> weakImages;
    std::map<std::string, std::shared_ptr<RawImageData>> keptImages;
    std::unique_ptr<PictureDecoder> ahead; ///< the worker and its list; null when nothing was asked ahead
    int requestDecodes = 0;
};
