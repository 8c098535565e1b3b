// atelion-cli decode, run as a user runs it: the listing of a compiled image as text for diff
// and as JSON, and damaged images refused.
#include "model/project_file.h"
#include "platform/file_io.h"
#include "tests/compiler/image_test_support.h"
#include "tests/support/run_cli.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>

namespace atelion {
namespace {

using test::quoted;
using test::runCli;

// Just enough of a JSON reader to say whether a text is one well-formed JSON value.
class JsonCheck
{
public:
    // Holds a reference to text, so that string must outlive the checker; valid walks it once from
    // position 0.
    explicit JsonCheck(const std::string &text) : m_s(text) {}
    // Succeeds only for one value followed by nothing but whitespace: for "1 2" the position stops
    // before the second number.
    bool valid() { return value() && (space(), m_at == m_s.size()); }

private:
    void space()
    {
        while (m_at < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_at]))) {
            ++m_at;
        }
    }
    bool eat(char c)
    {
        space();
        // Consumes c only when it is the next character after whitespace; the comma expression
        // advances m_at and yields true.
        return m_at < m_s.size() && m_s[m_at] == c && (++m_at, true);
    }
    bool string()
    {
        if (!eat('"')) {
            return false;
        }
        // A backslash moves two characters on, so an escaped quote does not end the string; a raw
        // character below 0x20 is refused.
        while (m_at < m_s.size() && m_s[m_at] != '"') {
            if (static_cast<unsigned char>(m_s[m_at]) < 0x20) {
                return false;
            }
            m_at += m_s[m_at] == '\\' ? 2 : 1;
        }
        // True only if the closing quote was reached before the end; the post-increment steps past
        // it.
        return m_at++ < m_s.size();
    }
    template <typename Item> bool sequence(char close, Item item)
    {
        // A close right away makes an empty object or array; otherwise items separated by commas
        // must be followed by the close.
        if (eat(close)) {
            return true;
        }
        do {
            if (!item()) {
                return false;
            }
        } while (eat(','));
        return eat(close);
    }
    bool value()
    {
        space();
        if (m_at >= m_s.size()) {
            return false;
        }
        const char c = m_s[m_at];
        if (c == '{') {
            ++m_at;
            return sequence('}', [&] { return string() && eat(':') && value(); });
        }
        if (c == '[') {
            ++m_at;
            return sequence(']', [&] { return value(); });
        }
        if (c == '"') {
            return string();
        }
        // Literals are matched against the text at the position, without looking at the character
        // after them.
        for (const char *word : {"null", "true", "false"}) {
            if (m_s.compare(m_at, std::strlen(word), word) == 0) {
                m_at += std::strlen(word);
                return true;
            }
        }
        const std::size_t from = m_at;
        // Accepts any run of digits and minus signs, so integers such as 801 or -1 pass; a
        // fraction such as 1.5 stops at the dot, and the enclosing sequence then fails.
        while (m_at < m_s.size() &&
               (std::isdigit(static_cast<unsigned char>(m_s[m_at])) || m_s[m_at] == '-')) {
            ++m_at;
        }
        return m_at > from;
    }

    const std::string &m_s;
    std::size_t m_at = 0;
};

// Splits on newlines without keeping them; a trailing newline adds no empty last line.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class CliDecode : public ::testing::Test
{
public:
    // Compiles a new project with a text organ at `left` (its texts need escaping in JSON) and a
    // lamp, and returns the image's path.
    std::string compiled(const std::string &name, int left)
    {
        PageStore store;
        newProject(store, "1234");
        test::place(store, 1,
                    {.type = 1,
                     .slot = 0,
                     .left = static_cast<std::uint16_t>(left),
                     .width = 40,
                     .height = 20,
                     .text1 = "say \"hi\"\\\xD6\xD0"});
        // A second organ of type 3 in slot 1, so the listing has two organ lines.
        test::place(store, 1,
                    {.type = 3, .slot = 1, .left = 50, .top = 50, .width = 20, .height = 20});
        const auto project = m_dir / (name + ".QV3");
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that
        // returns a value; a failed save or compile is recorded and the path is still returned.
        EXPECT_TRUE(saveProject(store, project, {}).ok);
        const std::string image = (m_dir / (name + ".bin")).string();
        const auto r = runCli("compile " + quoted(project.string()) + " -o " + quoted(image));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return image;
    }

    test::ScratchDir m_dir;
};

TEST_F(CliDecode, textListingDiffersInTheChangedOrganOnly)
{
    const auto a = runCli("decode " + quoted(compiled("a", 15)));
    const auto b = runCli("decode " + quoted(compiled("b", 25)));
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_NE(a.output.find("page blocks: 1\n"), std::string::npos) << a.output;
    // Placed at left 15, the organ is listed at x=10; the lamp placed at 50,50 in slot 1 is listed
    // at x=45 y=45 with slot=2.
    EXPECT_NE(a.output.find("  organ 1: type 1 x=10 y=0 width=40 height=20"), std::string::npos)
        << a.output;
    EXPECT_NE(a.output.find("text1=\"say \\\"hi\\\"\\\\中\""), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("  organ 2: type 3 x=45 y=45 width=20 height=20 slot=2"),
              std::string::npos)
        << a.output;
    // The two images differ only in the left of organ 1 (15 and 25), so exactly one line may
    // differ, and it must show x=20.
    const auto la = lines(a.output);
    const auto lb = lines(b.output);
    ASSERT_EQ(la.size(), lb.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < la.size(); ++i) {
        if (la[i] != lb[i]) {
            changed.push_back(lb[i]);
        }
    }
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].rfind("  organ 1: type 1 x=20 ", 0), 0u) << changed[0];
}

TEST_F(CliDecode, jsonHasAPageEntryPerBlockWithOrganGeometry)
{
    const auto r = runCli("decode " + quoted(compiled("a", 15)) + " --json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Checks the JSON as a whole is well formed before looking for its pieces.
    EXPECT_TRUE(JsonCheck(r.output).valid()) << r.output;
    EXPECT_NE(r.output.find("\"pages\":[{\"offset\":801,"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"x\":10,\"y\":0,\"width\":40,\"height\":20"), std::string::npos);
    EXPECT_NE(r.output.find("\"text1\":\"say \\\"hi\\\"\\\\中\""), std::string::npos);
}

TEST_F(CliDecode, refusedInputsAndUsage)
{
    const std::string image = compiled("a", 15);
    auto bytes = readFile(image);
    // Dropping the last byte leaves the image ending inside its data, which decode must refuse
    // with "runs past the end".
    bytes.resize(bytes.size() - 1);
    writeFileAtomic(m_dir / "cut.bin", bytes);
    struct Case
    {
        const char *name;
        std::string arguments;
        int exitCode;
        const char *output;
    };
    // Exit code 1 for a file that cannot be read or decoded, 2 for a usage error, 0 for help.
    const Case cases[] = {
        {"cut image", "decode " + quoted((m_dir / "cut.bin").string()), 1, "runs past the end"},
        {"missing file", "decode " + quoted((m_dir / "none.bin").string()), 1, "none.bin"},
        {"no image named", "decode", 2, "missing IMAGE.bin"},
        {"two images", "decode a.bin b.bin", 2, "unexpected argument"},
        {"unknown option", "decode " + quoted(image) + " --xml", 2, "unknown option --xml"},
        {"help", "decode --help", 0, "decode IMAGE.bin [--json]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        // No case may print the start of a listing before it fails.
        EXPECT_EQ(r.output.find("page blocks:"), std::string::npos) << "no half listing";
    }
}

} // namespace
} // namespace atelion
