#pragma once

#include "comm/clock.h"
#include "tests/support/emulated_peer.h"

#include <vector>

// The clock the communication tests and benchmarks hand to a session. Whenever the session
// sleeps, the emulators get their turn: before the sleep (to pick up what was just sent, at the
// time it was sent) and after it (to deliver what has become due). In virtual mode time only
// moves by the sleeps, so a protocol wait costs no real time and every run has the same timing.
namespace atelion::test {

class EmulatedClock final : public Clock
{
public:
    enum Mode { Virtual, Real };
    explicit EmulatedClock(Mode mode = Virtual) : m_mode(mode) {}

    void attach(EmulatorLink &link) { m_links.push_back(&link); }

    Duration now() override { return m_mode == Virtual ? m_now : m_system.now(); }
    void sleep(Duration d) override
    {
        service();
        if (m_mode == Virtual) {
            m_now += d.count() > 0 ? d : Duration{};
        } else {
            m_system.sleep(d);
        }
        service();
    }

private:
    void service()
    {
        const Duration t = now();
        for (EmulatorLink *link : m_links) {
            link->service(t);
        }
    }

    Mode m_mode;
    SystemClock m_system;
    Duration m_now{};
    std::vector<EmulatorLink *> m_links;
};

} // namespace atelion::test
