/*
 * Implements New, Open and Save of a project whose file is one compressed frame of the page
 * store's first records. saveProject may back up the old file, stamps check values and reserved
 * entries into record 0, compresses records 0 through the highest used page plus one, and writes
 * the file atomically or stages it in a ProjectCommit. openProject first runs commit recovery for
 * the file; openProjectBytes then decompresses into the cleared store and checks the size and the
 * check values. Failures return a FileOutcome with a two-language Message and the technical
 * detail.
 */
#include "model/project_file.h"

#include "model/project_commit.h"

#include "platform/compression.h"
#include "platform/file_io.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace atelion {
namespace {

// A project file holds at most 241 records; even with no compression at all its frame is
// smaller than this, so anything larger is not a project file.
constexpr std::uintmax_t kMaxProjectFileBytes = kStoreSize + (kStoreSize >> 4) + (1 << 20);

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// "d/p.QV3" becomes "d/p"; a name shorter than four characters gives an empty string.
std::string withoutLastFour(const std::string &s)
{
    return s.size() >= 4 ? s.substr(0, s.size() - 4) : std::string();
}

FileOutcome failure(Message message, std::string detail)
{
    return {false, std::move(message), std::move(detail)};
}

void makeBackup(const std::filesystem::path &file)
{
    const std::filesystem::path backup = backupPathFor(file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || sameFile(file, backup)) {
        return; // nothing to keep, or the project is its own backup
    }
    try {
        copyFileAtomic(file, backup);
    } catch (const FileError &) {
        // A failed backup does not stop the save: the old project file is still there.
    }
}

} // namespace

Message saveFailedMessage(const std::string &path, const std::string &cause)
{
    return {"保存:" + path + " 失败 ！\r\r原因:" + cause,
            "Save:" + path + " Failed ！\r\rCause:" + cause};
}

Message memoryMessage()
{
    return {"内存分配失败，可能被杀毒软件错误拦截！\r\r请暂时关闭杀毒软件测试看看。",
            "Memory allocation failed, possibly blocked by antivirus software by mistake!\r\r"
            "Please turn off the antivirus software for a moment and try again."};
}

Message wrongVersionMessage()
{
    return {"File is the wrong version ！", "File is the wrong version ！"};
}

// The cause shown is the memory message, whatever failed.
Message openFailedMessage(const std::string &path)
{
    const Message memory = memoryMessage();
    return {"Open:" + path + " Failed ！\r\rCause:" + memory.zh,
            "Open:" + path + " Failed ！\r\rCause:" + memory.en};
}

std::filesystem::path backupPathFor(const std::filesystem::path &project)
{
    return withoutLastFour(project.string()) + kBackupExtension;
}

SaveTarget resolveSaveName(const std::string &chosen)
{
    // Case-insensitive so that "b.qv3" is not saved as "b.qv3.QV3".
    std::string path = chosen;
    // The extension may appear anywhere in the upper-cased name. Example: "d/b" becomes "d/b.QV3",
    // giving folder "d/b" and file "d/b/b.QV3"; "d/b.qv3" is kept and gives "d/b/b.qv3".
    if (upper(path).find(kProjectExtension) == std::string::npos) {
        path += kProjectExtension;
    }
    const std::filesystem::path folder = withoutLastFour(path);
    return {folder, folder / std::filesystem::path(path).filename()};
}

std::string makeSuperPassword()
{
    std::random_device rd;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string password;
    for (int i = 0; i < settings::MaxPasswordLength; ++i) {
        // Each character is a decimal digit drawn from std::random_device.
        password += static_cast<char>('0' + digit(rd));
    }
    return password;
}

void newProject(PageStore &store, const std::string &password)
{
    applyNewProjectSettings(store, password);
    store.ClearStore(1, kMaxPage);
    store.InitPage(1, kFirstPageName);
}

FileOutcome saveProject(PageStore &store, const std::filesystem::path &file,
                        const ReservedEntries &reserved, SaveOptions options)
{
    if (options.backup) {
        makeBackup(file);
    }
    set(store, settings::CheckByte, kCheckByte);
    set(store, settings::CheckWord, kCheckWord);
    writeReservedEntries(store, reserved);

    // Records 0 to L+1 are saved, L being the highest used page: with L = 5 that is 7 records,
    // capped at kRecordCount.
    const std::size_t records = static_cast<std::size_t>(store.lastUsedPage()) + 2;
    const std::size_t count = std::min<std::size_t>(records, kRecordCount);
    std::vector<std::uint8_t> compressed;
    try {
        compressed = ZipCompress(store.bytes().first(count * kRecordSize),
                                 kProjectCompressionLevel, options.progress);
    } catch (const CompressionError &e) {
        return failure(memoryMessage(), e.what());
    }
    // An empty result counts as a compression failure, so no empty file replaces the old one.
    if (compressed.empty()) {
        return failure(memoryMessage(), "Compression produced no data");
    }
    try {
        // With a ProjectCommit the bytes are only staged; the file changes when that commit is
        // made.
        if (options.commit) {
            options.commit->write(file, compressed);
        } else {
            writeFileAtomic(file, compressed);
        }
    } catch (const FileError &e) {
        FileOutcome refused = failure(saveFailedMessage(file.string(), e.what()), e.what());
        // readOnly is set only when the FileError is a ReadOnlyFileError.
        refused.readOnly = dynamic_cast<const ReadOnlyFileError *>(&e) != nullptr;
        return refused;
    }
    return {true, {}, {}};
}

OpenResult openProject(PageStore &store, const std::filesystem::path &file,
                       const ByteProgress &progress)
{
    std::vector<std::uint8_t> frame;
    try {
        // Recovery runs first, so a multi-file change left by a killed command is finished or
        // rolled back before the file is read; any failure leaves the store cleared.
        recoverProjectFiles(file);
        frame = readFile(file, kMaxProjectFileBytes);
    } catch (const std::exception &e) {
        store.ClearStore(0, kRecordCount - 1);
        OpenResult result;
        result.outcome = failure(openFailedMessage(file.string()), e.what());
        return result;
    }
    return openProjectBytes(store, frame, file.string(), progress);
}

OpenResult openProjectBytes(PageStore &store, std::span<const std::uint8_t> frame,
                            const std::string &name, const ByteProgress &progress)
{
    OpenResult result;
    // The store is cleared before decompressing and again on every failure, so no earlier project
    // or partial load remains.
    store.ClearStore(0, kRecordCount - 1);
    const auto fail = [&](Message message, std::string detail) {
        store.ClearStore(0, kRecordCount - 1);
        result.outcome = failure(std::move(message), std::move(detail));
        return result;
    };

    DecompressResult decompressed;
    try {
        decompressed = ZipDecompression(frame, store.bytes(), progress);
    } catch (const std::exception &e) {
        return fail(openFailedMessage(name), e.what());
    }
    // Less than one record, or a byte count not divisible by kRecordSize, is refused before record
    // 0's check values are read.
    if (decompressed.bytesWritten < kRecordSize) {
        return fail(openFailedMessage(name), "The file holds no settings record");
    }
    if (decompressed.bytesWritten % kRecordSize != 0) {
        return fail(openFailedMessage(name), "The file ends inside a record");
    }
    if (get(store, settings::CheckByte) != kCheckByte
        || get(store, settings::CheckWord) != kCheckWord) {
        return fail(wrongVersionMessage(), "Check values do not match");
    }
    result.records = static_cast<int>(decompressed.bytesWritten / kRecordSize);
    repairSettings(store);
    result.reserved = readReservedEntries(store);
    result.currentPage = store.lowestUsedPage();
    result.outcome.ok = true;
    return result;
}

void copySidecars(const std::filesystem::path &from, const std::filesystem::path &to,
                  ProjectCommit &commit)
{
    for (const char *ext : {kPictureExtension, kMacroExtension}) {
        std::filesystem::path source = from;
        std::filesystem::path target = to;
        source.replace_extension(ext);
        target.replace_extension(ext);
        std::error_code ec;
        // A missing sidecar, or one that already is the target, is skipped.
        if (!std::filesystem::exists(source, ec) || sameFile(source, target)) {
            continue;
        }
        try {
            try {
                // A database error arrives here as FileError and sends the file to a plain byte
                // copy; if that fails too, the outer catch ignores it.
                commit.copyDatabase(source, target);
            } catch (const FileError &) {
                commit.write(target, readFile(source)); // not a database: copied as it is
            }
        } catch (const FileError &) {
            // Sidecar copy failures are ignored: the project file itself is what counts.
        }
    }
}

} // namespace atelion
