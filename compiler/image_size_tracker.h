#pragma once

#include "compiler/image_size.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

// Keeps the image size of an edited project cheap to recompute: a private copy of the store
// refreshed only in the records that changed since the last measurement (the compiler writes its
// lamp defaults into that copy, never into the project), and the picture table measured again
// only when the picture library file changed.
namespace atelion {

class ImageSizeTracker
{
public:
    ImageSizeTracker();

    void pageChanged(int page);
    void settingsChanged();
    // A new or reopened project: everything is read again.
    void reloaded();

    // Throws what the compiler throws (CompileError, a bad picture or library).
    ImageSize measure(const PageStore &store, const std::filesystem::path &project);

private:
    struct LibraryStamp
    {
        std::filesystem::path file;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        friend bool operator==(const LibraryStamp &, const LibraryStamp &) = default;
    };

    std::unique_ptr<PageStore> m_copy;
    std::array<bool, kRecordCount> m_stale{};
    std::optional<LibraryStamp> m_stamp;
    PictureTableSize m_pictures;
};

} // namespace atelion
