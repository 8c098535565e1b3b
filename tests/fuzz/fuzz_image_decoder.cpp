// The download image decoder on any bytes: it never crashes, an error names an offset inside the
// image, and what it accepts lies inside the image.
#include "image/image_decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace atelion;
    const DecodeResult r = decodeImage({data, size});
    if (!r.ok()) {
        FUZZ_CHECK(!r.error.message.empty());
        FUZZ_CHECK(r.error.offset <= size);
        return 0;
    }
    const DecodedImage &d = *r.image;
    FUZZ_CHECK(d.size == size && d.alarmTableOffset <= d.pictureTableOffset);
    std::size_t end = 0;
    for (const DecodedPage &p : d.pages) {
        FUZZ_CHECK(p.offset >= end);
        for (const DecodedOrgan &o : p.organs) {
            FUZZ_CHECK(o.offset > p.offset && o.offset + o.size <= d.alarmTableOffset);
            end = o.offset + o.size;
        }
    }
    for (const DecodedPicture &p : d.pictures) {
        const std::size_t pixels = static_cast<std::size_t>(p.width) * p.height;
        FUZZ_CHECK(p.rgb565.size() == pixels && p.rgb.size() == 3 * pixels);
        FUZZ_CHECK(p.offset + 4 + 2 * pixels <= size);
    }
    return 0;
}
