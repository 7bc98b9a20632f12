/*
 * Runs pieces of work in forked children and gathers what each writes into a pipe. inChildren
 * keeps up to `jobs` of them going, polls their pipes, and files each result under its index,
 * whatever order they finish in. beChild is the child's whole life and never returns into the
 * parent's loop. endOf reaps a child once its pipe has closed or it has been killed.
 */
#include "children.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The longest wait for output, so a silent child is found over its limit about this much late at
// most.
constexpr int pollMs = 100;

struct Running {
    pid_t pid = -1;
    int output = -1;
    std::size_t index = 0;
    Clock::time_point started;
    std::string text;
};

[[noreturn]] void beChild(int output, int errors, std::size_t index,
                          const std::function<std::string(std::size_t)>& work)
{
    // A group of its own lets the parent kill whatever the child starts as well. Parent and child
    // both set it, since either may run first.
    setpgid(0, 0);
    if (errors >= 0)
        dup2(errors, STDERR_FILENO);
    std::string text;
    int code = 0;
    try {
        text = work(index);
    } catch (const std::exception& error) {
        // The message travels as output, and the code 3 makes endOf report the child as crashed.
        text = std::string("error ") + error.what();
        code = 3;
    }
    // A write may take only part of the text, so the rest is offered again.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(output, text.data() + written, text.size() - written);
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    // Unlike exit, this runs no exit handlers and flushes no buffers inherited from the parent.
    _exit(code);
}

End endOf(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? End::done : End::crashed;
}

} // namespace

std::vector<Outcome> inChildren(std::size_t count, int jobs, double limitSeconds,
                                const std::function<std::string(std::size_t)>& work, int errors)
{
    std::vector<Outcome> outcomes(count);
    std::vector<Running> running;
    std::size_t next = 0;
    const auto limit = std::chrono::duration<double>(limitSeconds);
    while (next < count || !running.empty()) {
        // `jobs` must be at least 1, or no child would start and the outer loop would not end.
        while (next < count && std::ssize(running) < jobs) {
            int ends[2];
            if (pipe(ends) != 0)
                throw std::runtime_error("no pipe");
            // Text still buffered would be copied into the child and could be written twice.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0)
                throw std::runtime_error("cannot start a child");
            if (pid == 0) {
                close(ends[0]);
                beChild(ends[1], errors, next, work);
            }
            setpgid(pid, pid);
            // While the parent held a writing end, the pipe would never report its end.
            close(ends[1]);
            running.push_back({pid, ends[0], next, Clock::now(), {}});
            ++next;
        }
        std::vector<pollfd> watched;
        for (const Running& child : running)
            watched.push_back({child.output, POLLIN, 0});
        poll(watched.data(), watched.size(), pollMs);
        // Goes backwards, so that erasing a child leaves the lower places in step with `watched`.
        for (std::size_t place = running.size(); place-- > 0;) {
            Running& child = running[place];
            bool ended = false;
            if (watched[place].revents & (POLLIN | POLLHUP | POLLERR)) {
                char block[4096];
                // Takes one block a round, and the next poll reports what is left.
                const ssize_t got = read(child.output, block, sizeof block);
                if (got > 0)
                    child.text.append(block, static_cast<std::size_t>(got));
                ended = got == 0 || (got < 0 && errno != EINTR);
            }
            Outcome& outcome = outcomes[child.index];
            if (ended) {
                outcome = {endOf(child.pid), std::move(child.text)};
            } else if (Clock::now() - child.started > limit) {
                kill(-child.pid, SIGKILL);
                // Reaches the child even if its group could not be made. The wait after it leaves
                // no zombie.
                kill(child.pid, SIGKILL);
                endOf(child.pid);
                outcome = {End::hung, std::move(child.text)};
                ended = true;
            }
            if (ended) {
                close(child.output);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(place));
            }
        }
    }
    return outcomes;
}
