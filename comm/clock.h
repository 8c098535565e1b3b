#pragma once

#include <chrono>

// Time source of the communication sessions. The programs use the steady system clock; tests
// substitute a virtual clock so that protocol waits cost no real time.
namespace atelion {

class Clock
{
public:
    using Duration = std::chrono::microseconds;

    virtual ~Clock() = default;
    // Time since an arbitrary fixed start.
    virtual Duration now() = 0;
    virtual void sleep(Duration d) = 0;

    void sleepMs(int ms) { sleep(std::chrono::milliseconds(ms)); }
};

// The steady clock of the machine; sleeps to an absolute deadline so that interruptions by
// signals neither shorten nor lengthen a wait.
class SystemClock final : public Clock
{
public:
    Duration now() override;
    void sleep(Duration d) override;
};

} // namespace atelion
