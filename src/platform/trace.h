#pragma once

#include <functional>
#include <string_view>

// Writes one line of diagnostics to standard error. Any thread.
void trace(std::string_view line);

// Hands every later line to the listener as well; an empty function ends that.
void setTraceListener(std::function<void(std::string_view)> listener);
