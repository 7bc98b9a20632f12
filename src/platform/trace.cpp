/*
 * Prints diagnostic lines and passes them to an optional listener, with one mutex keeping lines
 * whole and guarding the listener.
 */
#include "platform/trace.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex traceMutex;
std::function<void(std::string_view)> traceListener;

} // namespace

void trace(std::string_view line)
{
    const std::scoped_lock lock(traceMutex);
    // The length is given because a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Called under the mutex, so a listener must not call trace() itself.
    if (traceListener)
        traceListener(line);
}

void setTraceListener(std::function<void(std::string_view)> listener)
{
    const std::scoped_lock lock(traceMutex);
    traceListener = std::move(listener);
}
