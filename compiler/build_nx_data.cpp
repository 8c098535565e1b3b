/*
 * Lays out the download image in one ImageWriter. writeImageBody pads to the first page block,
 * writes the project header and stamps the signature. It then appends the block of each used page
 * and then the alarm texts, patching the header's page count and table offsets as it goes.
 * buildDeviceImage adds the macro block and the picture table. compileDeviceImage turns exceptions
 * and an over-limit size into a BuildResult, and BuildNxData writes a file only when that result
 * is ok.
 */
#include "compiler/build_nx_data.h"

#include "compiler/device_image.h"
#include "compiler/image_writer.h"
#include "compiler/macro_block.h"
#include "compiler/page_block.h"
#include "compiler/picture_table.h"
#include "compiler/project_header.h"
#include "model/settings_record.h"
#include "platform/file_io.h"

namespace atelion {
namespace {

constexpr std::uint8_t kSignature[] = {0x16, 0xE9};
// Written for each alarm whose text is empty.
constexpr const char *kEmptyAlarmText = ".";

void writeAlarmTable(ImageWriter &out, const PageStore &store)
{
    // Alarm i, counting from 1, is read from settings row FirstAlarmText + i - 1 of page 0. With n
    // = 3, the rows FirstAlarmText, +1 and +2 are written in that order.
    const int n = imageAlarmCount(store);
    for (int i = 1; i <= n; ++i) {
        const std::string_view text = store.text(0, col::OrganText1, settings::FirstAlarmText + i - 1);
        out.text(text.empty() ? std::string_view(kEmptyAlarmText) : text);
    }
}

// The first used page after `page`, up to `last`; 0 when there is none.
int nextUsedPage(const PageStore &store, int page, int last)
{
    for (int p = page + 1; p <= last; ++p) {
        if (store.IsPageUsed(p)) {
            return p;
        }
    }
    return 0;
}

} // namespace

Message sizeLimitMessage()
{
    return {"目标文件超过 150 KB ！\r已放弃生成目标文件 ！",
            "The target file exceeds 150 KB!\rThe target file was not generated!"};
}

Message compilerFailedMessage()
{
    return {"编译程序失败 ！", "Compiler failed!"};
}

void writeImageBody(ImageWriter &out, PageStore &store, std::vector<ImagePart> *pageSizes)
{
    out.padTo(image::FirstPageBlock);
    writeProjectHeader(out, store);
    out.patchU8(image::Signature, kSignature[0]);
    out.patchU8(image::Signature + 1, kSignature[1]);

    const int last = store.lastUsedPage();
    std::size_t pagesBound = 0;
    for (int page = 1; page <= last; ++page) {
        pagesBound += store.IsPageUsed(page) ? pageBlockBound(store, page) : 0;
    }
    // Reserving the sum of the page bounds up front means the buffer is not reallocated while the
    // page blocks are appended.
    out.reserveMore(pagesBound); // the image is then written without being moved
    // nextUsedPage only looks after its argument, so page 1 is tested on its own. With used pages
    // 3 and 7, the loop starts at 3, then goes to 7, then to 0, which ends it.
    int page = store.IsPageUsed(1) ? 1 : nextUsedPage(store, 1, last);
    while (page != 0) {
        const int next = nextUsedPage(store, page, last);
        // The page count in the header is raised in place for each block written, so it counts the
        // blocks actually emitted.
        out.patchU8(image::PageCount, out.at(image::PageCount) + 1u);
        const std::size_t start = out.position();
        // Each block is told the next used page, or 0 when it is the last block.
        writePageBlock(out, store, page, next);
        if (pageSizes) {
            pageSizes->push_back({page, out.position() - start});
        }
        page = next;
    }
    // The offsets can only be patched once the pages and alarms before them have been written. The
    // picture table offset is the position right after the alarm texts.
    out.patchU32(image::AlarmTableOffset, static_cast<std::uint32_t>(out.position()));
    writeAlarmTable(out, store);
    out.patchU32(image::PictureTableOffset, static_cast<std::uint32_t>(out.position()));
}

ImageBuild buildDeviceImage(PageStore &store, const std::filesystem::path &project)
{
    ImageBuild build;
    // This is only the initial capacity. The writer may grow past kMaxImageSize, and
    // compileDeviceImage rejects an oversized image afterwards.
    ImageWriter out(kMaxImageSize + 1024); // grows past the limit; the size is checked at the end
    writeImageBody(out, store);
    if (auto warning = writeMacroBlock(out, project)) {
        build.warnings.push_back(*warning);
    }
    writePictureTable(out, project);
    build.bytes = out.take();
    return build;
}

BuildResult compileDeviceImage(PageStore &store, const std::filesystem::path &project,
                               ImageBytes &image)
{
    BuildResult result;
    try {
        ImageBuild build = buildDeviceImage(store, project);
        result.warnings = std::move(build.warnings);
        result.size = build.bytes.size();
        // When the image is over the limit, `image` is left untouched and ok stays false, but the
        // size and warnings are still reported.
        if (build.bytes.size() > kMaxImageSize) {
            result.message = sizeLimitMessage();
            result.overSizeLimit = true;
            return result;
        }
        image = std::move(build.bytes);
        result.ok = true;
    } catch (const CompileError &e) {
        result.message = e.message;
    } catch (const std::exception &e) {
        result.message = compilerFailedMessage();
        result.detail = e.what();
    }
    return result;
}

BuildResult BuildNxData(PageStore &store, const std::filesystem::path &project,
                        const std::filesystem::path &target)
{
    ImageBytes image;
    BuildResult result = compileDeviceImage(store, project, image);
    if (!result.ok) {
        return result;
    }
    try {
        // Reached only after the size check has passed. A failed write clears ok but keeps the
        // warnings and the size.
        writeFileAtomic(target, std::span<const std::uint8_t>(image.data(), image.size()));
    } catch (const std::exception &e) {
        result.ok = false;
        result.message = compilerFailedMessage();
        result.detail = e.what();
    }
    return result;
}

} // namespace atelion
