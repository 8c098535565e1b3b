/*
 * Measures the download image without keeping it. The picture table is written into an unreserved
 * writer only to learn its length and per-picture sizes. The image body is written into a reserved
 * writer, and its length is added to the table size the caller passes in.
 */
#include "compiler/image_size.h"

#include "compiler/build_nx_data.h"
#include "compiler/device_image.h"
#include "compiler/picture_table.h"

#include <algorithm>

namespace atelion {

PictureTableSize measurePictureTable(const std::filesystem::path &project)
{
    ImageWriter out(0);
    PictureTableSize size;
    writePictureTable(out, project, &size.pictures);
    size.bytes = out.position();
    return size;
}

ImageSize measureDeviceImage(PageStore &store, const PictureTableSize &pictures)
{
    // Reserving beyond the panel limit lets any image the panel accepts be written without moving
    // the buffer.
    ImageWriter out(kMaxImageSize + 1024);
    ImageSize size;
    writeImageBody(out, store, &size.pages);
    size.total = out.position() + pictures.bytes;
    size.pictures = pictures.pictures;
    return size;
}

std::vector<ImagePart> largestParts(std::vector<ImagePart> parts, std::size_t count)
{
    // stable_sort keeps equally large parts in the order they came in, such as page order.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const ImagePart &a, const ImagePart &b) { return a.bytes > b.bytes; });
    parts.resize(std::min(count, parts.size()));
    return parts;
}

} // namespace atelion
