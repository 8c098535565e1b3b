#pragma once

#include "compiler/image_writer.h"
#include "model/message.h"
#include "model/page_store.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// BuildNxData: the whole project (page store, settings, macro table, picture library) compiled
// into the download image and written to a file.
namespace atelion {

struct ImageBuild
{
    ImageBytes bytes;
    std::vector<Message> warnings; // shown, but the compile goes on (macro lines above 80)
};

// The image up to its picture table: header, page blocks and alarm texts. The macro lines are
// patched into the header's fixed area later, so this is every byte before the pictures.
// `pageSizes`, when given, receives the length of each page's block. Writes lamp defaults back
// into the store.
void writeImageBody(ImageWriter &out, PageStore &store, std::vector<ImagePart> *pageSizes = nullptr);

// Builds the image in memory, whatever its size. `project` names the project file whose ".M"
// and ".PIC" sidecars hold the macro table and the pictures. Writes lamp defaults back into the
// store. Throws CompileError, DbError, PictureError or FileError.
ImageBuild buildDeviceImage(PageStore &store, const std::filesystem::path &project);

struct BuildResult
{
    bool ok = false;
    Message message;    // what to show on failure
    std::string detail; // the technical cause, when there is one
    std::vector<Message> warnings;
    std::size_t size = 0; // image length
    bool overSizeLimit = false; // `message` is then sizeLimitMessage(), shown under kBuildTitle
};

// The title of the size-limit box: it comes from the compiler, not from a window.
inline constexpr const char *kBuildTitle = "Build";

Message sizeLimitMessage();
Message compilerFailedMessage();

// Compiles into memory and checks the size limit; `image` receives the bytes only on success.
BuildResult compileDeviceImage(PageStore &store, const std::filesystem::path &project,
                               ImageBytes &image);

// Compiles and, only on success, writes the image to `target` atomically.
BuildResult BuildNxData(PageStore &store, const std::filesystem::path &project,
                        const std::filesystem::path &target);

} // namespace atelion
