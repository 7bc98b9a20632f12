// The entry points that are the same in every export plug-in.

#include "exports/writer/writer.h"
#include "media/texts.h"

namespace {

std::unique_ptr<Writer> writer;
std::string failure;

// After a failure there is no writer any more, and the calls that remain do nothing.
template <class Step>
void attempt(Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        failure = text(MediaText::notWritten) + " " + error.what();
        writer.reset();
    }
}

} // namespace

int32_t exportStart(SQExportParams* params, int32_t)
{
    failure.clear();
    attempt([&] { writer = std::make_unique<Writer>(*params); });
    return writer != nullptr;
}

void exportEncode(const SQImage* frame, const uint8_t* audio, int32_t audioBytes)
{
    const size_t size = audio && audioBytes > 0 ? audioBytes : 0;
    if (writer)
        attempt([&] { writer->add(*frame, {audio, size}); });
}

void exportEnd()
{
    if (writer)
        attempt([] { writer->finish(); });
    writer.reset();
}

const char* exportError()
{
    return failure.empty() ? nullptr : failure.c_str();
}
