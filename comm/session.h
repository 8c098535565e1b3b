#pragma once

#include "comm/clock.h"
#include "model/message.h"

#include <atomic>
#include <functional>

// What a blocking communication session needs from its caller, and how it ended.
namespace atelion {

struct SessionHooks
{
    Clock &clock;
    // Set by the caller (Cancel, Ctrl+C); the session stops at its next check.
    const std::atomic<bool> &stop;
    // Called where a window would handle one pending message; may be empty.
    std::function<void()> poll;
    // Each new label text, and the progress in percent.
    std::function<void(const Message &)> onLabel;
    std::function<void(int)> onProgress;
};

enum class SessionOutcome { Finished, Failed, Cancelled };

struct SessionResult
{
    SessionOutcome outcome = SessionOutcome::Failed;
    Message label;   // the label the session ended with
    Message boxText; // a message box to show as well (port-open failures); may be empty
    std::string boxTitle;
};

} // namespace atelion
