#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace atelion::test {

// Creates a named pipe at `path`: a name a reader must refuse instead of waiting for a writer.
inline void makeFifo(const std::filesystem::path &path)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// Runs `read` and fails the test when it is still waiting on the FIFO at `fifo` after a grace
// period; the FIFO then gets a writer that closes at once, so a blocked reader comes back and
// the test ends instead of hanging.
inline void expectReturnsWithoutBlocking(const std::filesystem::path &fifo,
                                         const std::function<void()> &read)
{
    constexpr auto kGrace = std::chrono::seconds(5);
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(kGrace) == std::future_status::timeout) {
        ADD_FAILURE() << "reading " << fifo << " waits for a writer";
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    done.get();
}

} // namespace atelion::test
