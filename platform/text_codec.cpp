#include "platform/text_codec.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace atelion {
namespace {

bool isGbkLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// ASCII reads the same in GBK and UTF-8: most texts of a project need no conversion at all.
bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// One converter per direction and thread, opened on first use: opening one costs far more than
// converting a short text, and project dumps convert hundreds of thousands of them.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("Text conversion ") + from + " -> " + to +
                                     " is not available on this system");
        }
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    ~Converter() { iconv_close(m_cd); }

    // The converter in its initial shift state.
    iconv_t reset()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

// Runs iconv over the whole input; on an unconvertible or invalid sequence it emits
// `replacement` and skips `skip` input bytes (one character's worth as far as it can tell).
std::string convert(Converter &converter, std::string_view in, std::string_view replacement,
                    bool sourceIsGbk)
{
    if (isAscii(in)) {
        return std::string(in);
    }
    iconv_t cd = converter.reset();
    std::string out;
    out.reserve(in.size() * 2);
    char buffer[256];
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL (incomplete tail): replace one character and go on.
        out.append(replacement);
        size_t skip = 1;
        if (sourceIsGbk) {
            skip = isGbkLeadByte(static_cast<unsigned char>(*src)) && srcLeft >= 2 ? 2 : 1;
        } else {
            const auto lead = static_cast<unsigned char>(*src);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            skip = std::min(skip, srcLeft);
        }
        src += skip;
        srcLeft -= skip;
    }
    return out;
}

} // namespace

std::string gbkToUtf8(std::string_view gbk)
{
    thread_local Converter converter("UTF-8", "CP936");
    return convert(converter, gbk, "\xEF\xBF\xBD", true);
}

std::string utf8ToGbk(std::string_view utf8)
{
    thread_local Converter converter("CP936", "UTF-8");
    return convert(converter, utf8, "?", false);
}

std::size_t gbkCutLength(std::string_view gbk, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        const std::size_t step = isGbkLeadByte(static_cast<unsigned char>(gbk[pos])) ? 2 : 1;
        if (pos + step > maxBytes || pos + step > gbk.size()) {
            break;
        }
        pos += step;
    }
    return pos;
}

} // namespace atelion
