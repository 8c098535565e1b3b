#pragma once

#include "model/message.h"

// The box shown when a session cannot open its port: which COM port, the device behind it and
// the system's reason, so that the user knows what to free or to map differently.
namespace atelion {

class TQorCommDriver;

Message portOpenFailureText(const TQorCommDriver &port);

} // namespace atelion
