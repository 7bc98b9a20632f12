#pragma once

#include "core/project_settings.h"
#include "support/home.h"
#include "support/media.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>

// What the benchmarks of the whole program share.

constexpr int benchRate = 30;

// What ExpAvc.dll uses unless it is told otherwise.
inline const std::string encoderSettings =
    " -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k ";

// The test picture at 1920 x 1080 with a tone, as ffmpeg's sources.
inline std::string testSources(double seconds)
{
    return "-f lavfi -i testsrc2=s=1920x1080:r=30 -f lavfi -i sine -ac 2 -t " +
           QString::number(seconds).toStdString();
}

inline std::string makeClip(const std::string& name, const std::string& sources)
{
    ffmpeg(sources + encoderSettings + name);
    return absolutePath(name);
}

inline SQProjectSettings fullHdProject()
{
    SQProjectSettings project = newProjectSettings();
    SQExportParams& params = project.exportParams;
    project.pictureWidth = params.outputWidth = 1920;
    project.pictureHeight = params.outputHeight = 1080;
    project.frameRate = params.outputFrameRate = benchRate;
    resetCrop(params);
    std::strcpy(params.outputFile, "film.mp4");
    return project;
}

inline double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The median of that many runs, which a moment of other work on the machine does not move.
inline double medianSecondsOf(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(secondsOf(work));
    return median(std::move(times));
}

inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024 / 1'000'000;
}

// Both print a line and answer whether the figure is within its limit.
inline bool reportRatio(const char* what, double seconds, const char* floor, double floorSeconds,
                        double limit)
{
    std::printf("%-28s %8.1f ms   %6.3f x %s (%.1f ms); at most %g\n", what, seconds * 1000,
                seconds / floorSeconds, floor, floorSeconds * 1000, limit);
    return seconds <= limit * floorSeconds;
}

inline bool reportMemory(const char* what, long limit)
{
    std::printf("%-28s %8ld MB; at most %ld\n", what, peakMegabytes(), limit);
    return peakMegabytes() <= limit;
}

// Runs a benchmark without devices, in a program folder of its own.
inline int runBenchmark(int argc, char** argv, bool (*measure)())
try {
    useNoDevices();
    const QApplication application(argc, argv);
    const PrivateHome home;
    return measure() ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
