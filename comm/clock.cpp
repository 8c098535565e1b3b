/*
 * The machine clock: now reads steady_clock in microseconds, and sleep waits for an absolute
 * monotonic deadline.
 */
#include "comm/clock.h"

#include <cerrno>
#include <ctime>

namespace atelion {

Clock::Duration SystemClock::now()
{
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep(Duration d)
{
    if (d.count() <= 0) {
        return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // Nanoseconds past one second carry into tv_sec: tv_nsec of 0.9 s plus a 200 ms wait gives one
    // more second and 0.1 s.
    const long long ns = deadline.tv_nsec + static_cast<long long>(d.count()) * 1000;
    deadline.tv_sec += static_cast<time_t>(ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace atelion
