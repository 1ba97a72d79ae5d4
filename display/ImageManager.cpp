#include "display/ImageManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "display/PictureDecoder.h"

namespace
{
constexpr Uint32 redMask = 0x00FF0000;
constexpr Uint32 greenMask = 0x0000FF00;
constexpr Uint32 blueMask = 0x000000FF;
constexpr Uint32 alphaMask = 0xFF000000;
constexpr int bitsPerPixel = 32;

SDL_Surface* createArgbSurface(int width, int height)
{
    return SDL_CreateRGBSurface(0, width, height, bitsPerPixel, redMask, greenMask, blueMask, alphaMask);
}

bool isSizeAllowed(unsigned long width, unsigned long height)
{
    return width <= RawImageData::maxSide && height <= RawImageData::maxSide;
}

/// False when the file is a PNG whose header gives a side over the limit, so that such a picture is
/// refused before anything is decoded; true for every other file, which the decoder then judges.
bool headerSizeAllowed(const std::string& fileName)
{
    // The signature, the IHDR chunk's length and type, then its width and height, big-endian.
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[24] = {};
    std::ifstream file(fileName, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return true;
    for (std::size_t i = 0; i < sizeof signature; ++i)
        if (header[i] != signature[i])
            return true;
    const auto bigEndian = [&header](int at) {
        return (static_cast<unsigned long>(header[at]) << 24) | (static_cast<unsigned long>(header[at + 1]) << 16) |
               (static_cast<unsigned long>(header[at + 2]) << 8) | header[at + 3];
    };
    return isSizeAllowed(bigEndian(16), bigEndian(20));
}
} // namespace

bool RawImageData::loadImage(const std::string& fileName)
{
    // A picture far larger than any of the game's would take gigabytes and minutes to decode and turn.
    if (!headerSizeAllowed(fileName))
        return false;
    SurfaceHandle decoded(IMG_Load(fileName.c_str()));
    if (!decoded)
        return false;
    if (!isSizeAllowed(static_cast<unsigned long>(decoded->w), static_cast<unsigned long>(decoded->h)))
        return false;

    // Blitting onto a zeroed surface blends any alpha onto black, so transparent pixels become
    // colour 0x000000: from here on transparency is a colour, never alpha.
    SurfaceHandle blended(createArgbSurface(decoded->w, decoded->h));
    if (!blended) {
        printf("Error creating surface in RawImage::loadImage() !");
        return false;
    }
    SDL_UpperBlit(decoded.get(), nullptr, blended.get(), nullptr);
    const int width = decoded->w;
    const int height = decoded->h;
    decoded.reset();

    imageSurface.reset(createArgbSurface(width, height));
    imageWidth = width;
    imageHeight = height;
    imagePixels = nullptr;
    if (!imageSurface) {
        printf("Error creating surface in RawImage::loadImage() !");
        imageWidth = 0;
        imageHeight = 0;
        return false;
    }

    imagePixels = static_cast<uint32_t*>(imageSurface->pixels);
    const int sourceStride = blended->pitch / 4;
    const auto* source = static_cast<const uint32_t*>(blended->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            imagePixels[y * width + x] = source[y * sourceStride + x] | alphaMask;
    return true;
}

struct ImageManagerDeleter
{
    void operator()(ImageManager* manager) const { delete manager; }
};

namespace
{
// The one cache of the process; releaseInstance empties it at the end of main.
std::unique_ptr<ImageManager, ImageManagerDeleter>& instanceSlot()
{
    static std::unique_ptr<ImageManager, ImageManagerDeleter> instance;
    return instance;
}
} // namespace

ImageManager::~ImageManager()
{
    // The worker first: it may still be decoding into a picture of its own.
    ahead.reset();
    // Kept pictures go first, as the cache's owners expect; the weak map holds nothing alive.
    keptImages.clear();
    weakImages.clear();
}

ImageManager* ImageManager::getInstance()
{
    auto& instance = instanceSlot();
    if (!instance)
        instance.reset(new ImageManager());
    return instance.get();
}

void ImageManager::releaseInstance()
{
    instanceSlot().reset();
}

ImageRef ImageManager::loadImagebyURL(const std::string& url, bool keepLoaded)
{
    return getInstance()->getImageRefbyURL(url, true, keepLoaded);
}

std::shared_ptr<RawImageData> ImageManager::getImagePtrbyURL(const std::string& url, bool loadIfMissing,
                                                             bool keepLoaded)
{
    const auto found = weakImages.find(url);
    if (found != weakImages.end()) {
        if (auto alive = found->second.lock())
            return alive;
        weakImages.erase(found);
    }
    if (ahead && ahead->holds(url))
        return takeDecodedAhead(url);
    if (!loadIfMissing)
        return nullptr;

    printf("\t\t+++ Load image: %s\n", url.c_str());
    auto image = loadImageFile(url);
    if (!image) {
        printf("ImageManager::getImagePtrbyURL() : Failed to load image %s\n", url.c_str());
        return nullptr;
    }
    weakImages[url] = image;
    if (keepLoaded)
        keptImages[url] = image;
    return image;
}

ImageRef ImageManager::getImageRefbyURL(const std::string& url, bool loadIfMissing, bool keepLoaded)
{
    return ImageRef(getImagePtrbyURL(url, loadIfMissing, keepLoaded));
}

std::shared_ptr<RawImageData> ImageManager::takeDecodedAhead(const std::string& url)
{
    printf("\t\t+++ Load image: %s\n", url.c_str());
    auto image = ahead->take(url);
    if (!image) {
        printf("Failed to load image %s\n", url.c_str());
        printf("ImageManager::getImagePtrbyURL() : Failed to load image %s\n", url.c_str());
        return nullptr;
    }
    weakImages[url] = image;
    keptImages[url] = image;
    return image;
}

void ImageManager::decodeAhead(const std::vector<std::string>& urls)
{
    stopDecodingAhead();
    // The decoder's picture library is started here, on this thread, so that the worker never starts it.
    IMG_Init(IMG_INIT_PNG);
    std::vector<PictureDecoder::Request> requests;
    for (const std::string& url : urls) {
        const auto found = weakImages.find(url);
        if (found != weakImages.end() && !found->second.expired())
            continue;
        std::error_code failed;
        const std::filesystem::path path = std::filesystem::absolute(url, failed);
        requests.push_back({url, failed ? url : path.string()});
    }
    if (!requests.empty())
        ahead = std::make_unique<PictureDecoder>(std::move(requests));
}

void ImageManager::stopDecodingAhead()
{
    ahead.reset();
}

int ImageManager::decodesAhead() const
{
    return ahead ? static_cast<int>(ahead->decodedCount()) : 0;
}

std::shared_ptr<RawImageData> ImageManager::loadImageFile(const std::string& url)
{
    // One decoding at a time: the picture library is not to be entered from two threads at once.
    if (ahead)
        ahead->finish();
    ++requestDecodes;
    auto image = std::make_shared<RawImageData>();
    if (!image->loadImage(url)) {
        printf("Failed to load image %s\n", url.c_str());
        return nullptr;
    }
    return image;
}
