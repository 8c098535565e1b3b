#pragma once

#include "model/message.h"
#include "model/page_store.h"
#include "sim/core/device_naming.h"
#include "sim/core/image_project.h"
#include "sim/core/panel_simulator.h"
#include "sim/core/sim_options.h"

#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>

// One run of the simulator: the image laid back, the device names of its protocol and the
// panel running on them, prepared as the command line asks.
namespace atelion::sim {

struct SessionError : std::runtime_error
{
    explicit SessionError(Message m) : std::runtime_error(m.en), message(std::move(m)) {}
    Message message;
};

// A start option that names no location or a value it cannot hold: the command line is wrong.
struct StartOptionError : SessionError
{
    using SessionError::SessionError;
};

struct SimSession
{
    std::unique_ptr<PageStore> store;
    ImageProject project;
    DeviceNaming naming;
    std::unique_ptr<PanelSimulator> panel;
    int protocol = 0; // Link 1
};

// Throws SessionError for an image that cannot be read. The device names come from the
// protocol database beside the program; without it locations are shown by device number.
SimSession openSession(std::span<const std::uint8_t> image);
SimSession openSessionFile(const std::filesystem::path &image);

// The options' writes, language and page, in that order. Throws StartOptionError for a name no
// device has, an address beyond the device's or a value the location cannot hold, and
// SessionError for a page the image does not hold.
void applyStartOptions(SimSession &session, const SimOptions &options);

// Lets the panel's clock run for `ms` (whole ticks, rounded up), as fast as it goes.
void runFor(SimSession &session, long long ms);

} // namespace atelion::sim
