#pragma once

#include "platform/command_target.h"

#include <utility>
#include <vector>

// An owner that only notes what it is told.
class CommandLog : public SQCommandTarget {
public:
    // The commands since the last call.
    std::vector<int> take() { return std::exchange(commands, {}); }

private:
    bool handleCommand(int command) override
    {
        commands.push_back(command);
        return true;
    }

    std::vector<int> commands;
};
