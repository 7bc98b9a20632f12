/*
 * Runs a test again in a process where large allocations fail. The limit is read when a process
 * starts, so it travels in environment variables: shortageVariables picks them to suit the build,
 * and they are merged either into a QProcessEnvironment or into the environment this process began
 * with. A test passes runsUnderMemoryShortage twice: the first process starts the second, waits
 * and gets false, while the second finds the shortage in force, gets true and runs the test's
 * body.
 */
#include "support/memory_shortage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define CHECKING_ADDRESSES 1
#elif defined(__SANITIZE_THREAD__)
#define CHECKING_THREADS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse it on the line
// above.
#define CHECKING_ADDRESSES 1
#elif __has_feature(thread_sanitizer)
#define CHECKING_THREADS 1
#endif
#endif

namespace {

// Read by the preloaded allocator. It is set in sanitizer builds too, where it still tells a
// restarted process that it is one.
constexpr const char* limitVariable = "KORVANITE_LARGEST_ALLOCATION";

using Variables = std::vector<std::pair<std::string, std::string>>;

// What makes the shortage, added to what the variables held before.
Variables shortageVariables(const std::function<std::string(const std::string&)>& valueOf)
{
    // What was set before stays in front: "a=1" becomes "a=1:max_allocation_size_mb=47:...".
    // Sanitizer options are read in order, so the limit wins over an earlier one.
    const auto added = [&](const std::string& name, const std::string& more, char separator) {
        const std::string before = valueOf(name);
        return std::pair(name, before.empty() ? more : before + separator + more);
    };
    // The option counts in megabytes, hence the shift. Without allocator_may_return_null the
    // sanitizer would end the process at a refused request instead of returning null.
    const std::string sanitizerOptions =
        "max_allocation_size_mb=" + std::to_string(MemoryShortage::largestAllocation >> 20) +
        ":allocator_may_return_null=1";
    Variables variables = {{limitVariable, std::to_string(MemoryShortage::largestAllocation)}};
#if defined(CHECKING_ADDRESSES)
    variables.push_back(added("ASAN_OPTIONS", sanitizerOptions, ':'));
#elif defined(CHECKING_THREADS)
    variables.push_back(added("TSAN_OPTIONS", sanitizerOptions, ':'));
#else
    variables.push_back(added("LD_PRELOAD", SHORT_ALLOCATOR, ' '));
#endif
    return variables;
}

// Copies the texts, because later setenv and unsetenv calls change the array. A null pointer ends
// it.
std::vector<std::string> copyOf(char** environment)
{
    std::vector<std::string> texts;
    for (char** entry = environment; *entry; ++entry)
        texts.emplace_back(*entry);
    return texts;
}

// As the process began, before a test changed it.
const std::vector<std::string> firstEnvironment = copyOf(environ);

// The first environment with the shortage, as "name=value".
std::vector<std::string> shortEnvironment()
{
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& text : firstEnvironment) {
        // Splits at the first equals sign, since a value may hold more of them: "A=b=c" gives "A"
        // and "b=c".
        const std::size_t equals = text.find('=');
        all.emplace_back(text.substr(0, equals),
                         equals == std::string::npos ? "" : text.substr(equals + 1));
    }
    const auto valueOf = [&](const std::string& name) {
        const auto found = std::ranges::find(all, name, &decltype(all)::value_type::first);
        return found == all.end() ? std::string() : found->second;
    };
    for (auto& variable : shortageVariables(valueOf)) {
        // Takes the old entry out, so that the name occurs once and a lookup cannot find the
        // former value. The new values are complete before this loop begins, so erasing does not
        // disturb valueOf.
        std::erase_if(all, [&](const auto& each) { return each.first == variable.first; });
        all.push_back(std::move(variable));
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : all)
        texts.push_back(name + '=' + value);
    return texts;
}

// The pointers lead into the strings, which must outlive them and stay unchanged. The closing null
// is what posix_spawn takes as the end.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

void MemoryShortage::addTo(QProcessEnvironment& environment)
{
    const auto valueOf = [&](const std::string& name) {
        return environment.value(QString::fromStdString(name)).toStdString();
    };
    for (const auto& [name, value] : shortageVariables(valueOf))
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
}

bool MemoryShortage::isInForce()
{
    // Through a volatile pointer, so that the compiler cannot leave the allocation out.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    // One byte above the limit, 49283073, is the smallest request that must fail. Freeing a null
    // pointer does nothing.
    void* block = allocate(largestAllocation + 1);
    std::free(block);
    return block == nullptr;
}

bool MemoryShortage::newThrows()
{
#if defined(CHECKING_ADDRESSES) || defined(CHECKING_THREADS)
    return false;
#else
    return true;
#endif
}

bool MemoryShortage::tighten(std::size_t largest)
{
    using Setter = void (*)(std::size_t);
    // Only the preloaded allocator exports this function, so the lookup gives null in a sanitizer
    // build or an ordinary process.
    const auto set = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "korvaniteSetLargestAllocation"));
    if (!set || !isInForce())
        return false;
    set(largest);
    return true;
}

bool runsUnderMemoryShortage()
{
    if (MemoryShortage::isInForce())
        return true;
    // The variable without the shortage means that this is already the restarted process. Starting
    // another would go on without end.
    if (std::getenv(limitVariable)) {
        ADD_FAILURE() << "Allocations above " << MemoryShortage::largestAllocation
                      << " bytes do not fail here";
        return false;
    }

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // This path finds the running program even though tests change the current directory, which
    // could break a relative argv[0]. The filter names just the current test.
    std::vector<std::string> arguments = {
        "/proc/self/exe",
        std::string("--gtest_filter=") + test.test_suite_name() + '.' + test.name(),
    };
    std::vector<std::string> environment = shortEnvironment();
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(environment);
    pid_t child = 0;
    // posix_spawn returns its error number, and 0 for success.
    if (posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "The test cannot be started again";
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait, which is then taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status means something only if the process was not ended by a signal.
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "Under the shortage, the test was ended by signal " << WTERMSIG(status);
    else
        EXPECT_EQ(WEXITSTATUS(status), 0) << "The test failed under the shortage";
    return false;
}
