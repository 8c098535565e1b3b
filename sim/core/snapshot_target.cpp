/*
 * Checks a snapshot's output path before anything is drawn. It refuses the image itself, judged by
 * filesystem equivalence, and any existing non-empty regular file whose first eight bytes are not
 * the PNG signature.
 */
#include "sim/core/snapshot_target.h"

#include <array>
#include <fstream>

namespace atelion::sim {
namespace {

constexpr std::array<char, 8> kPngSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

bool holdsPng(const std::filesystem::path &file)
{
    std::array<char, kPngSignature.size()> head{};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than eight bytes fails the read and counts as not PNG.
    return in.read(head.data(), head.size()) && head == kPngSignature;
}

} // namespace

std::optional<Message> snapshotTargetRefusal(const std::filesystem::path &image,
                                             const std::filesystem::path &out)
{
    // The error_code overloads do not throw. For an output that does not exist yet, equivalent and
    // is_regular_file are both false, so the new file is accepted.
    std::error_code error;
    const std::string name = out.string();
    if (std::filesystem::equivalent(image, out, error)) {
        return Message{"快照会覆盖它所显示的下载文件 " + name + "，请指定另一个文件",
                       "The snapshot would overwrite " + name + ", the image it shows: name another file"};
    }
    // An empty existing file passes, as does any file that starts with the signature.
    if (std::filesystem::is_regular_file(out, error) && std::filesystem::file_size(out, error) > 0
        && !holdsPng(out)) {
        return Message{"快照会覆盖 " + name + "，它不是 PNG 图片，请指定另一个文件",
                       "The snapshot would overwrite " + name + ", which is not a PNG picture: name another file"};
    }
    return std::nullopt;
}

} // namespace atelion::sim
