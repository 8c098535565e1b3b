// The JPEG decoder on stored ".jpg" blobs.
#include "platform/picture_codec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace atelion;
    // Only PictureError counts as a refusal; any other exception escapes to the fuzzer.
    try {
        const RgbImage image = decodeJpeg({data, size});
        // Three bytes per pixel, e.g. 7x3 needs 63; any other size aborts.
        if (image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
            std::abort();
        }
    } catch (const PictureError &) {
    }
    return 0;
}
