/*
 * Runs one download session against the panel emulator over a pseudo-terminal, on an emulated
 * clock attached to the link rather than real time, and records every label and progress value the
 * session reports. Members are built in declaration order: the link wraps the panel, and the
 * driver takes the link's device and the clock, so reordering them would use objects not yet
 * built. Both constructors then attach the clock to the link and point the driver at the link's
 * path before run() is called.
 */
#pragma once

#include "comm/download_session.h"
#include "tests/support/emulated_clock.h"
#include "tests/support/panel_emulator.h"
#include "tests/support/pty_link.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// A download against the panel emulator on a pseudo-terminal, in virtual time.
namespace atelion::test {

struct DownloadRig
{
    PanelEmulator panel;
    PtyLink link{panel};
    EmulatedClock clock;
    TQorCommDriver port{link.device(), clock};
    std::atomic<bool> stop{false};
    std::vector<std::string> labels;
    std::vector<int> progress;
    // Called after the label is recorded, so a test can set stop from here to cancel mid-run.
    std::function<void(const std::string &)> onLabel; // a test's reaction to a label

    DownloadRig()
    {
        clock.attach(link);
        port.SetDevicePath(link.path());
    }

    explicit DownloadRig(const PanelEmulator &configured) : panel(configured)
    {
        clock.attach(link);
        port.SetDevicePath(link.path());
    }

    SessionResult run(const std::vector<std::uint8_t> &image)
    {
        DownloadSession session(port, {clock,
                                       stop,
                                       {},
                                       [this](const Message &m) {
                                           labels.push_back(m.zh);
                                           if (onLabel) {
                                               onLabel(m.zh);
                                           }
                                       },
                                       [this](int p) { progress.push_back(p); }});
        return session.run(image);
    }

    bool sawLabel(const std::string &text) const
    {
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    }
};

// Deterministic bytes from a linear congruential step, each byte taking bits 16 to 23 of the
// state; the same size and seed always give the same image.
inline std::vector<std::uint8_t> patternImage(std::size_t size, unsigned seed = 7)
{
    std::vector<std::uint8_t> image(size);
    unsigned x = seed;
    for (auto &b : image) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return image;
}

} // namespace atelion::test
