// The argument of the game's status events: one status string.
#pragma once

#include <string>

#include "platform/event.h"

struct ProgressEventArgs {
    explicit ProgressEventArgs(std::string status) : Status(std::move(status)) {}
    std::string Status;
};

// Listeners take (sender, args); senders here are always null.
using StatusUpdateHandler = vk::Event<const void*, const ProgressEventArgs&>;
