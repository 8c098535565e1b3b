// The bitmap decoder, as the picture library calls it for a stored ".bmp" blob.
#include "organs/picture_library.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace atelion;
    try {
        const RgbImage image = decodeStoredPicture(".bmp", {data, size});
        if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
            std::abort();
        }
    } catch (const PictureLibraryError &) {
    }
    return 0;
}
