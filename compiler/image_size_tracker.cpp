/*
 * Keeps a private store copy and a cached picture-table size between measurements. Edit
 * notifications mark records stale, measure copies only those records across, and it rebuilds the
 * picture table only when the library file's path, write time or size differ from the stored
 * stamp.
 */
#include "compiler/image_size_tracker.h"

#include "compiler/picture_table.h"

#include <algorithm>
#include <cstring>

namespace atelion {

ImageSizeTracker::ImageSizeTracker()
{
    // Everything starts stale, so the first measure copies every record.
    m_stale.fill(true);
}

void ImageSizeTracker::pageChanged(int page)
{
    if (page >= 0 && page < kRecordCount) {
        m_stale[static_cast<std::size_t>(page)] = true;
    }
}

void ImageSizeTracker::settingsChanged()
{
    // A settings change refreshes only record 0.
    m_stale[0] = true;
}

void ImageSizeTracker::reloaded()
{
    m_stale.fill(true);
    m_stamp.reset();
}

ImageSize ImageSizeTracker::measure(const PageStore &store, const std::filesystem::path &project)
{
    if (!m_copy) {
        m_copy = std::make_unique<PageStore>();
    }
    for (int r = 0; r < kRecordCount; ++r) {
        if (m_stale[static_cast<std::size_t>(r)]) {
            const auto from = store.record(r);
            std::memcpy(m_copy->record(r).data(), from.data(), from.size());
            m_stale[static_cast<std::size_t>(r)] = false;
        }
    }
    LibraryStamp stamp{pictureTableSource(project), {}, 0};
    std::error_code ec;
    // Errors are kept in ec rather than thrown, so a missing library gives the error time and
    // size, which still form a stamp to compare against.
    stamp.time = std::filesystem::last_write_time(stamp.file, ec);
    stamp.size = std::filesystem::file_size(stamp.file, ec);
    if (m_stamp != stamp) {
        m_stamp.reset(); // measured again next time if this throws
        m_pictures = measurePictureTable(project);
        m_stamp = stamp;
    }
    return measureDeviceImage(*m_copy, m_pictures);
}

} // namespace atelion
